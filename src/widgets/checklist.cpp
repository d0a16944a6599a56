#include "widgets/checklist.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>

void CheckList::QCheckListStyledItemDelegate::paint(QPainter* painter,
                                                    const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.showDecorationSelected = false;
    QStyledItemDelegate::paint(painter, plain, index);
}

CheckList::CheckList(QWidget* parent)
    : QComboBox(parent)
{
    // Parentless and deleted by the destructor, while the combo still listens to it.
    m_model = new QStandardItemModel;
    setModel(m_model);
    setEditable(true);
    // Return in the read-only field would otherwise append the summary as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);

    setItemDelegate(new QCheckListStyledItemDelegate(this));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    connect(lineEdit(), &QLineEdit::selectionChanged, lineEdit(), &QLineEdit::deselect);
    connect(view(), &QAbstractItemView::pressed, this, &CheckList::itemPressed);
    connect(m_model, &QStandardItemModel::dataChanged, this, &CheckList::modelDataChanged);
    // The combo writes the current item's text into the field when a wheel step or a key
    // changes it; the summary goes back at once.
    connect(this, &QComboBox::currentIndexChanged, this, &CheckList::updateSummary);
    lineEdit()->installEventFilter(this);
}

CheckList::~CheckList()
{
    // The combo and its view follow the model's destroyed signal and drop their pointers.
    delete m_model.data();
}

QStandardItem* CheckList::addItem(const QString& text, const QVariant& data, Qt::CheckState state)
{
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(state);
    item->setData(data, Qt::UserRole + 1);
    if (m_model)
        m_model->appendRow(item);
    updateSummary();
    return item;
}

void CheckList::setNoneCheckedText(const QString& text)
{
    m_noneCheckedText = text;
    updateSummary();
}

void CheckList::setAllCheckedText(const QString& text)
{
    m_allCheckedText = text;
    updateSummary();
}

void CheckList::setUndefinedText(const QString& text)
{
    m_undefinedText = text;
    updateSummary();
}

int CheckList::checkState() const
{
    if (!m_model || m_model->rowCount() == 0)
        return Undefined;
    int checked = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem* item = m_model->item(row);
        const Qt::CheckState state = item ? item->checkState() : Qt::Unchecked;
        if (state == Qt::PartiallyChecked)
            return Undefined;
        if (state == Qt::Checked)
            ++checked;
    }
    if (checked == m_model->rowCount())
        return AllChecked;
    return checked == 0 ? NoneChecked : SomeChecked;
}

void CheckList::updateSummary()
{
    QString summary;
    switch (checkState()) {
    case NoneChecked:
        summary = m_noneCheckedText;
        break;
    case AllChecked:
        summary = m_allCheckedText;
        break;
    case Undefined:
        summary = m_undefinedText;
        break;
    default: {
        QStringList texts;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QStandardItem* item = m_model->item(row);
            if (item && item->checkState() == Qt::Checked)
                texts.append(item->text());
        }
        summary = texts.join(QStringLiteral(", "));
        break;
    }
    }
    if (QLineEdit* field = lineEdit())
        field->setText(summary);
}

// Only a press on the item's text arrives here: the delegate takes presses on the check
// indicator itself and toggles on their release.
void CheckList::itemPressed(QModelIndex index)
{
    QStandardItem* item = m_model ? m_model->itemFromIndex(index) : nullptr;
    if (!item)
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckList::modelDataChanged()
{
    updateSummary();
    emit checkStateChanged(checkState());
}

bool CheckList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
