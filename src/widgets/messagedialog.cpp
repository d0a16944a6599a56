/*
 * Builds a modal box once with placeholder contents and then refills it for each message. The
 * constructor puts an icon beside a column of header and text, with the buttons below. showMessage
 * replaces the icon, both texts and the buttons before it opens the box, so nothing from the
 * placeholder or an earlier message remains.
 */
#include "widgets/messagedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Takes the icon from the widget's own style, so it matches the rest of the interface.
QPixmap standardPixmap(const QWidget* widget, QStyle::StandardPixmap which)
{
    return widget->style()->standardIcon(which).pixmap(QSize(48, 48), QIcon::Normal, QIcon::Off);
}

void tighten(QLayout* layout)
{
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
}
} // namespace

MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setContentsMargins(5, 10, 5, 5);
    setMinimumWidth(300);

    m_icon = new QLabel(this);
    m_icon->setContentsMargins(5, 5, 5, 5);
    m_icon->setPixmap(standardPixmap(this, QStyle::SP_MessageBoxInformation));

    m_header = new QLabel(this);
    m_header->setTextFormat(Qt::RichText);
    m_header->setText(QStringLiteral("<h2>Header</h2>"));

    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(tr("Message"));
    // The width limit and word wrap work together: a long message grows downwards instead of
    // stretching the dialog.
    m_text->setMaximumWidth(300);
    m_text->setWordWrap(true);
    m_text->setContentsMargins(0, 5, 0, 10);

    m_buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    m_buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    tighten(outer);
    auto* row = new QHBoxLayout;
    tighten(row);
    auto* column = new QVBoxLayout;
    tighten(column);
    outer->addLayout(row, 0);
    outer->addWidget(m_buttons, 0);
    row->addWidget(m_icon, 0, Qt::AlignHCenter);
    row->addLayout(column, 10);
    column->addWidget(m_header, 0, Qt::AlignTop);
    column->addWidget(m_text, 0, Qt::AlignTop);
}

void MessageDialog::setHeader(const QString& header)
{
    if (m_header)
        m_header->setText(QStringLiteral("<h2>%1</h2>").arg(header));
}

void MessageDialog::showMessage(const QString& header, const QString& text)
{
    if (m_icon)
        m_icon->setPixmap(standardPixmap(this, QStyle::SP_MessageBoxWarning));
    setHeader(header);
    if (m_text)
        m_text->setText(text);
    if (m_buttons) {
        // Clearing deletes the existing buttons, so repeated messages do not pile up "Ok" buttons.
        // The connections made in the constructor survive, because they belong to the button box
        // and not to its buttons.
        m_buttons->clear();
        m_buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    }
    open();
}
