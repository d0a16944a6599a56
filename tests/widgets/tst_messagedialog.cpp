/*
 * Drives MessageDialog as a user would and reads the outcome from its child widgets. Apart from
 * the test of the untouched dialog, the tests call showMessage, wait for the window through
 * waitShown, and then look up labels, icon and buttons. The text labels are told from the icon by
 * having no pixmap, so both lookups depend on the icon label having its picture set.
 */
#include "widgets/messagedialog.h"

#include "widgets/dialogtest.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>

using namespace DialogTest;

class TestMessageDialog : public QObject
{
    Q_OBJECT

private:
    // The header and text labels in layout order.
    static QList<QLabel*> textLabels(const MessageDialog& dialog)
    {
        // The order is that of the children found, which the tests rely on: index 0 is the header
        // and index 1 the message.
        QList<QLabel*> labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                labels << label;
        }
        return labels;
    }
    // Returns the first label that has a pixmap. The callers use the result without a null check,
    // so a dialog that lost its icon would crash the test instead of failing a comparison.
    static QLabel* iconLabel(const MessageDialog& dialog)
    {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                return label;
        }
        return nullptr;
    }

    // The style's icon as asked for at 48 x 48 (a style may have no larger picture than 32).
    static QImage standardImage(const QWidget& widget, QStyle::StandardPixmap which)
    {
        // The comparison is made on QImage because it compares pixel content, which QPixmap has no
        // operator for.
        return widget.style()->standardIcon(which).pixmap(QSize(48, 48)).toImage();
    }

private slots:
    void freshDialogOffersOkAndCancel();
    void messageFillsHeaderTextAndOneOk();
    void secondMessageReplacesTheFirst();
    void textIsShownLiterally();
    void longTextWrapsAndGrowsInHeight();
    void everyAnswerJustHides_data();
    void everyAnswerJustHides();
};

void TestMessageDialog::freshDialogOffersOkAndCancel()
{
    MessageDialog dialog(nullptr);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowTitle(), QString());
    QVERIFY(button(dialog, "Ok"));
    QVERIFY(button(dialog, "Cancel"));
    const QList<QLabel*> labels = textLabels(dialog);
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels.at(0)->text(), QStringLiteral("<h2>Header</h2>"));
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Message"));
    QCOMPARE(iconLabel(dialog)->pixmap().toImage(),
             standardImage(dialog, QStyle::SP_MessageBoxInformation));
}

void TestMessageDialog::messageFillsHeaderTextAndOneOk()
{
    MessageDialog dialog(nullptr);
    dialog.showMessage("Warning!", "The file could not be read");
    QVERIFY(waitShown(dialog));
    const QList<QLabel*> labels = textLabels(dialog);
    QCOMPARE(labels.at(0)->text(), QStringLiteral("<h2>Warning!</h2>"));
    QCOMPARE(labels.at(0)->textFormat(), Qt::RichText);
    QCOMPARE(labels.at(1)->text(), QStringLiteral("The file could not be read"));
    QCOMPARE(iconLabel(dialog)->pixmap().toImage(),
             standardImage(dialog, QStyle::SP_MessageBoxWarning));
    auto* box = dialog.findChild<QDialogButtonBox*>();
    // The size is checked before at(0) is used, because a failed QCOMPARE leaves the test function
    // and so keeps an empty list from being indexed.
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->buttons().at(0)->text(), QStringLiteral("Ok"));
    QCOMPARE(box->buttonRole(box->buttons().at(0)), QDialogButtonBox::AcceptRole);
}

void TestMessageDialog::secondMessageReplacesTheFirst()
{
    MessageDialog dialog(nullptr);
    dialog.showMessage("Tile Set In Use", "First");
    dialog.showMessage("Palette In Use", "Second");
    QVERIFY(waitShown(dialog));
    QCOMPARE(textLabels(dialog).at(0)->text(), QStringLiteral("<h2>Palette In Use</h2>"));
    QCOMPARE(textLabels(dialog).at(1)->text(), QStringLiteral("Second"));
    QCOMPARE(dialog.findChild<QDialogButtonBox*>()->buttons().size(), 1);
    // Counting the push buttons among the children as well catches an old Ok button that was taken
    // out of the box but is still alive in the dialog.
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
}

void TestMessageDialog::textIsShownLiterally()
{
    MessageDialog dialog(nullptr);
    dialog.showMessage("Warning!", "<b>x</b>");
    QVERIFY(waitShown(dialog));
    QLabel* text = textLabels(dialog).at(1);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QStringLiteral("<b>x</b>"));
    // Shown as markup, the label would be only as wide as a bold "x".
    QVERIFY(text->sizeHint().width() > text->fontMetrics().horizontalAdvance("<b>x</b>") - 1);
}

void TestMessageDialog::longTextWrapsAndGrowsInHeight()
{
    // The same dialog shows a short and then a long text, so the growth is measured against its
    // own earlier size.
    MessageDialog dialog(nullptr);
    dialog.showMessage("Warning!", "Short");
    QVERIFY(waitShown(dialog));
    const QSize shortSize = dialog.size();
    dialog.hide();

    // Sixty words from "word0" to "word59" are far too long for one line of 300 pixels, so the
    // label has to wrap.
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    dialog.showMessage("Warning!", words.trimmed());
    QVERIFY(waitShown(dialog));
    QLabel* text = textLabels(dialog).at(1);
    QVERIFY(text->width() <= 300);
    QVERIFY(text->height() > 3 * text->fontMetrics().height());
    QVERIFY(dialog.size().height() > shortSize.height());
    // Beside the text limit of 300 and the icon, 20 pixels remain for margins and spacing.
    QVERIFY(dialog.size().width() <= 300 + iconLabel(dialog)->width() + 20);
}

void TestMessageDialog::everyAnswerJustHides_data()
{
    QTest::addColumn<int>("how");
    // The column is an int so that -1 can stand for the Ok button beside the Leave values. A Leave
    // value below zero would be taken for Ok.
    QTest::newRow("Ok") << -1;
    QTest::newRow("Escape") << int(Leave::Escape);
    QTest::newRow("close button") << int(Leave::CloseButton);
}

void TestMessageDialog::everyAnswerJustHides()
{
    QFETCH(int, how);
    MessageDialog dialog(nullptr);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.showMessage("Warning!", "Gone");
    QVERIFY(waitShown(dialog));
    if (how < 0)
        pressOk(dialog);
    else
        leave(dialog, Leave(how));
    QVERIFY(!dialog.isVisible());
    // Each way out must emit finished exactly once; a close that also ran the reject path again
    // would give 2.
    QCOMPARE(finished.count(), 1);
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
