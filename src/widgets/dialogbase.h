#pragma once

#include <QDialog>
#include <QPointer>

class QFormLayout;
class QLabel;
class QLayout;

// The frame of the small input dialogs: a header repeating the title, a form of labelled rows,
// a red error line and "Ok" / "Cancel". "Ok" closes the dialog only when validate() accepts the
// input; a refusal is reported in the error line and leaves every field as the user left it.
//
// Subclasses declare their own typed `accepted` signal and emit it from validate(), so its
// receivers run while the dialog is still visible, before QDialog::accepted and finished.
class DialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBase(QWidget* parent);

    void setTitle(const QString& title);
    void addRow(const QString& label, QWidget* field);
    void addLayoutRow(const QString& label, QLayout* field);
    // An empty text hides the line. The dialog's size is fixed to its hint either way.
    void setError(const QString& text);
    QString error() const;

    // Runs validate() for an acceptance; a refused one keeps the dialog open.
    void done(int result) override;
    // The subclass's check: false after setError with the first failing check's message.
    virtual bool validate() = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QLabel> m_errorLabel;
    QPointer<QFormLayout> m_form;
    QPointer<QLabel> m_header;
};
