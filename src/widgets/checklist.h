#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>

class QStandardItem;
class QStandardItemModel;

// A drop-down list of check boxes whose closed face summarises what is checked: the
// none-checked or all-checked text, the undefined text for an empty list or a partially
// checked item, else the checked items' texts joined by ", ". Pressing an item toggles it and
// keeps the list open; items never become the combo's current item by a press.
class CheckList : public QComboBox
{
    Q_OBJECT

public:
    // The list's check state.
    enum State { NoneChecked = 0, SomeChecked = 1, AllChecked = 2, Undefined = 3 };

    // Paints an item without the selected look, which would suggest a current choice.
    class QCheckListStyledItemDelegate : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    };

    explicit CheckList(QWidget* parent = nullptr);
    ~CheckList() override;

    // Appends an item with `data` under Qt::UserRole + 1; refreshes the summary, emits nothing.
    QStandardItem* addItem(const QString& text, const QVariant& data, Qt::CheckState state);

    void setNoneCheckedText(const QString& text);
    void setAllCheckedText(const QString& text);
    void setUndefinedText(const QString& text);

    // A State value.
    int checkState() const;

signals:
    void checkStateChanged(int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void itemPressed(QModelIndex index);
    void modelDataChanged();

private:
    void updateSummary();

    QPointer<QStandardItemModel> m_model;
    QString m_noneCheckedText;
    QString m_allCheckedText;
    QString m_undefinedText;
};
