/*
 * Provides a modal dialog frame with a heading, a form for the caller's rows, an error line and Ok
 * and Cancel buttons. Both buttons end in done, which lets an accepting result through only if
 * validate agrees. The window is fixed to its size hint, so whatever shows or hides the error line
 * has to set the size again.
 */
#include "widgets/dialogbase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

DialogBase::DialogBase(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(false);
    setContentsMargins(2, 2, 2, 2);
    if (parent)
        setWindowTitle(parent->windowTitle());

    auto* box = new QVBoxLayout(this);

    m_header = new QLabel(this);
    QFont headerFont = m_header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
    m_header->setFont(headerFont);
    m_header->setAlignment(Qt::AlignCenter);
    box->addWidget(m_header, 1, Qt::AlignCenter);

    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignRight);
    // The form's stretch of 100 against 1 for heading and buttons gives it nearly all the spare
    // height.
    box->addLayout(m_form, 100);

    m_errorLabel = new QLabel(QString(), this);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::All, QPalette::WindowText, QColor(204, 51, 51));
    m_errorLabel->setPalette(errorPalette);
    box->addWidget(m_errorLabel, 0);

    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->setMinimumWidth(300);
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setDefault(false);
    box->addWidget(buttons, 1);
    // QDialog::accept calls the virtual done with Accepted, so the check there also covers this
    // path.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DialogBase::setTitle(const QString& title)
{
    setWindowTitle(title);
    if (m_header)
        m_header->setText(title);
}

namespace {
// An empty label leaves the label column empty, the field standing in the field column.
template <class Field> void addFormRow(QFormLayout* form, const QString& label, Field* field)
{
    if (!form)
        return;
    // The cast selects the overload that takes a label widget; a bare nullptr would not say which
    // one is meant.
    if (label.isEmpty())
        form->addRow(static_cast<QWidget*>(nullptr), field);
    else
        form->addRow(label, field);
}
} // namespace

void DialogBase::addRow(const QString& label, QWidget* field)
{
    addFormRow(m_form.data(), label, field);
}

void DialogBase::addLayoutRow(const QString& label, QLayout* field)
{
    addFormRow(m_form.data(), label, field);
}

void DialogBase::setError(const QString& text)
{
    if (m_errorLabel) {
        m_errorLabel->setText(text);
        // A hidden label takes no room in the layout, so this has to come before the size hint is
        // read below.
        m_errorLabel->setVisible(!text.isEmpty());
    }
    setFixedSize(sizeHint());
}

QString DialogBase::error() const
{
    return m_errorLabel ? m_errorLabel->text() : QString();
}

void DialogBase::done(int result)
{
    // A failed check returns without closing, leaving the dialog open for correction. Rejecting
    // skips the check, so Cancel works with invalid input.
    if (result == QDialog::Accepted && !validate())
        return;
    QDialog::done(result);
}

void DialogBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(32, 32, 32), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, width(), height()));
}

void DialogBase::showEvent(QShowEvent* event)
{
    if (m_errorLabel) {
        // Each showing starts without an error, so a text set through setError before the dialog
        // is shown is lost.
        m_errorLabel->setText(QString());
        m_errorLabel->hide();
    }
    // Comes after hiding the label and before the centring below, which needs the final size.
    setFixedSize(sizeHint());
    // The toolkit's own handling centres the dialog over its window.
    QDialog::showEvent(event);
}
