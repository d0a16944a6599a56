#pragma once

#include <QDialog>
#include <QPointer>

class QDialogButtonBox;
class QLabel;

// The program's warning box: an icon, a bold header and a wrapped text, with one "Ok". One
// instance is reused for every message; nobody waits for its answer.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MessageDialog(QWidget* parent = nullptr);

    // The header is rich text (it may hold markup of its own).
    void setHeader(const QString& header);
    // Replaces the previous message and opens the dialog window-modal without blocking. The
    // text is shown as plain text, so names holding "<" show as typed.
    void showMessage(const QString& header, const QString& text);

private:
    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_text;
    QPointer<QDialogButtonBox> m_buttons;
    QPointer<QLabel> m_header;
};
