/*
 * Builds a fixed-size modal dialog and keeps one line of text in it up to date. Showing the dialog
 * or clicking its check button only emits checkForUpdates; whoever receives that signal does the
 * check and reports back through setUpdateStatus, which rewrites the status label. The constructor
 * must fill that label before it measures the dialog, since the size is not computed again.
 */
#include "app/about.h"

#include "widgets/themediconengine.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

About::About(QWidget* parent)
    : QDialog(parent)
    , m_buttonBox(Qt::Horizontal, this)
    , m_okButton(QStringLiteral("Ok"), this)
    , m_checkButton(QStringLiteral("Check for Updates"), this)
    , m_status(this)
{
    // The Help menu builds this before the main window has its title.
    const QString title = parent ? parent->windowTitle() : QString();
    setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    setModal(true);
    setSizeGripEnabled(false);
    setContentsMargins(5, 5, 5, 5);
    auto* layout = new QVBoxLayout(this);

    auto* version = new QLabel(QStringLiteral("%1 v%2 - Qt %3")
                                   .arg(QGuiApplication::applicationDisplayName(),
                                        QCoreApplication::applicationVersion(),
                                        QString::fromLatin1(qVersion())),
                               this);
    // Plain text keeps the label from reading a name or version with angle brackets as markup.
    version->setTextFormat(Qt::PlainText);
    version->setFixedHeight(20);
    version->setAlignment(Qt::AlignCenter);

    m_status.setObjectName(QStringLiteral("updateStatus"));
    m_status.setTextFormat(Qt::PlainText);
    m_status.setAlignment(Qt::AlignCenter);
    m_checkButton.setObjectName(QStringLiteral("checkForUpdates"));
    // A click only forwards the signal; the status line keeps its old text until setUpdateStatus
    // is called.
    connect(&m_checkButton, &QPushButton::clicked, this, &About::checkForUpdates);

    // The box takes both buttons as its children. They are declared after it in the class, so they
    // are destroyed first and it never deletes them. The action role also keeps this button from
    // closing the dialog.
    m_buttonBox.addButton(&m_checkButton, QDialogButtonBox::ActionRole);
    m_buttonBox.addButton(&m_okButton, QDialogButtonBox::AcceptRole);
    m_okButton.setDefault(true);

    // Comes before the pixmap is loaded: a resource path that is not registered yet gives an empty
    // logo.
    registerIconResources();
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/Logo")));

    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(logo, 1, Qt::AlignTop);
    layout->addWidget(version, 1, Qt::AlignRight);
    layout->addWidget(&m_status, 1);
    layout->addWidget(&m_buttonBox, 1, Qt::AlignBottom);

    connect(&m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setUpdateStatus(Checking);
    setFixedSize(sizeHint());
}

void About::setUpdateStatus(int status, const QString& version)
{
    switch (status) {
    case Checking:
        m_status.setText(QStringLiteral("Checking for updates\u2026"));
        break;
    case UpToDate:
        m_status.setText(QStringLiteral("You\u2019re up to date"));
        break;
    case UpdateAvailable:
        m_status.setText(QStringLiteral("Update available: %1").arg(version));
        break;
    case Unreachable:
        m_status.setText(QStringLiteral("Could not reach the update server"));
        break;
    default:
        break;
    }
}

void About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set before the signal goes out, so that an answer given directly from a connected slot is
    // not overwritten.
    setUpdateStatus(Checking);
    emit checkForUpdates();
}
