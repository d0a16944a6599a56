/*
 * Shows one release and turns the user's choice into a browser call, a skip signal or a plain
 * close. setRelease() stores the release that the button handlers read later, so it belongs before
 * the dialog is shown. Addresses pass through webPage() twice: once to enable a button and again
 * when it is clicked.
 */
#include "app/updatedialog.h"

#include "app/buildinfo.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The feed comes from the network: only a web page on https goes to the browser.
QUrl webPage(const QString& address)
{
    // Tolerant parsing repairs small slips such as a space in the path. An address without a
    // scheme, such as "example.org/notes", still fails the https test and gives an empty url.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        return {};
    }
    return url;
}

} // namespace

// The labels and buttons are members that also have this dialog as parent. Members are destroyed
// before the QWidget base, and each one leaves its parent's child list as it goes, so none is
// deleted twice.
UpdateDialog::UpdateDialog(QWidget* parent)
    : QDialog(parent)
    , m_heading(this)
    , m_detail(this)
    , m_releaseNotesButton(QStringLiteral("Release Notes\u2026"), this)
    , m_downloadButton(QStringLiteral("Download\u2026"), this)
    , m_skipButton(QStringLiteral("Skip This Version"), this)
    , m_laterButton(QStringLiteral("Later"), this)
{
    setWindowTitle(QStringLiteral("%1 \u2014 update available").arg(BuildInfo::productName()));
    setModal(true);

    m_heading.setObjectName(QStringLiteral("heading"));
    m_detail.setObjectName(QStringLiteral("detail"));
    m_releaseNotesButton.setObjectName(QStringLiteral("releaseNotes"));
    m_downloadButton.setObjectName(QStringLiteral("download"));
    m_skipButton.setObjectName(QStringLiteral("skip"));
    m_laterButton.setObjectName(QStringLiteral("later"));
    // Feed text stays text.
    m_heading.setTextFormat(Qt::PlainText);
    m_detail.setTextFormat(Qt::PlainText);
    QFont font = m_heading.font();
    font.setWeight(QFont::Bold);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    m_heading.setFont(font);

    // The inner layouts are created without a parent; addLayout() below hands them to the outer
    // layout, which then owns them.
    auto* links = new QHBoxLayout;
    links->addWidget(&m_releaseNotesButton);
    links->addWidget(&m_downloadButton);
    links->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addStretch();
    choices->addWidget(&m_skipButton);
    choices->addWidget(&m_laterButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_heading);
    layout->addWidget(&m_detail);
    layout->addLayout(links);
    layout->addStretch();
    layout->addLayout(choices);
    // Enter closes the dialog without skipping the version or opening a page.
    m_laterButton.setDefault(true);

    connect(&m_releaseNotesButton, &QPushButton::clicked, this,
            [this] { openAddress(m_release.notesUrl); });
    connect(&m_downloadButton, &QPushButton::clicked, this,
            [this] { openAddress(m_release.downloadsUrl); });
    connect(&m_skipButton, &QPushButton::clicked, this, [this] {
        // Skipping reports the version first and then closes with the same result as "Later", so
        // the owner must listen to skipVersion() rather than to the dialog's result.
        emit skipVersion(m_release.latest);
        reject();
    });
    connect(&m_laterButton, &QPushButton::clicked, this, &QDialog::reject);
    // Until setRelease() supplies addresses there is nothing to open.
    m_releaseNotesButton.setEnabled(false);
    m_downloadButton.setEnabled(false);
}

void UpdateDialog::setRelease(const Update::Release& release, const QString& runningVersion,
                              const QString& buildDate)
{
    m_release = release;
    m_heading.setText(
        QStringLiteral("%1 %2 is available").arg(BuildInfo::productName(), release.latest));
    // The three texts go in through one arg() call, which fills all places in a single pass. With
    // chained calls, a "%2" inside a version text would be taken for a place to fill.
    m_detail.setText(QStringLiteral("You have %1 (built %2).\nThe new version was released %3.")
                         .arg(runningVersion, buildDate, release.released));
    // Set in both directions, so a dialog filled a second time does not keep the state of the
    // previous release.
    m_releaseNotesButton.setEnabled(!webPage(release.notesUrl).isEmpty());
    m_downloadButton.setEnabled(!webPage(release.downloadsUrl).isEmpty());
}

void UpdateDialog::openAddress(const QString& address)
{
    // Checks the address itself instead of relying on the button's state; a rejected address does
    // nothing.
    const QUrl url = webPage(address);
    if (!url.isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}
