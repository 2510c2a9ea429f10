#include "shell/drop_down_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace sw {

namespace {

// Draws and measures the items of the open list with their shown text, in the
// style's look for open lists: menu items where the style shows the list as a
// menu, list items elsewhere. The default drawing of a menu item takes a tab as
// the start of a shortcut column and cuts what follows it.
class Shown_Text_Delegate : public QStyledItemDelegate {
  public:
    explicit Shown_Text_Delegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return Drop_Down_List::Shown_Text(QStyledItemDelegate::displayText(value, locale));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!Menu_Look()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QStyleOptionMenuItem item = Menu_Item(option, index);
        combo_->style()->drawControl(QStyle::CE_MenuItem, &item, painter, combo_);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!Menu_Look()) return QStyledItemDelegate::sizeHint(option, index);
        const QStyleOptionMenuItem item = Menu_Item(option, index);
        return combo_->style()->sizeFromContents(QStyle::CT_MenuItem, &item, option.rect.size(), combo_);
    }

  private:
    bool Menu_Look() const {
        QStyleOptionComboBox box;
        box.initFrom(combo_);
        return combo_->style()->styleHint(QStyle::SH_ComboBox_Popup, &box, combo_) != 0;
    }

    // A menu item as the style draws the items of a list shown as a menu; the
    // current item carries the check mark.
    QStyleOptionMenuItem Menu_Item(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionMenuItem item;
        item.palette = option.palette.resolve(QApplication::palette("QMenu"));
        item.state = combo_->window()->isActiveWindow() ? QStyle::State_Active : QStyle::State_None;
        if ((option.state & QStyle::State_Enabled) && (index.flags() & Qt::ItemIsEnabled))
            item.state |= QStyle::State_Enabled;
        else
            item.palette.setCurrentColorGroup(QPalette::Disabled);
        if (option.state & QStyle::State_Selected) item.state |= QStyle::State_Selected;
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.checked = combo_->currentIndex() == index.row();
        item.menuItemType = QStyleOptionMenuItem::Normal;
        // "&" would mark a mnemonic in a menu item.
        item.text =
            displayText(index.data(Qt::DisplayRole), option.locale).replace(u'&', QStringLiteral("&&"));
        item.reservedShortcutWidth = 0;
        item.maxIconWidth = option.decorationSize.width() + 4;
        item.menuRect = option.rect;
        item.rect = option.rect;
        item.font = combo_->font();
        item.fontMetrics = QFontMetrics(item.font);
        return item;
    }

    QComboBox* combo_;
};

} // namespace

Drop_Down_List::Drop_Down_List(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

QString Drop_Down_List::Shown_Text(QString text) {
    return text.replace(u'\t', u' ');
}

void Drop_Down_List::showPopup() {
    // The open list and its delegate are made when the list first opens: a
    // window holds many lists that are never opened, and making a list view
    // for each of them would slow the start of the program.
    if (!shown_text_delegate_) {
        shown_text_delegate_ = true;
        setItemDelegate(new Shown_Text_Delegate(this));
    }
    QAbstractItemView* list = view();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest,
                          list->sizeHintForIndex(model()->index(i, modelColumn(), rootModelIndex())).width());
    int needed = widest + 2 * list->frameWidth();
    if (count() > maxVisibleItems()) needed += list->verticalScrollBar()->sizeHint().width();
    list->setMinimumWidth(needed);
    QComboBox::showPopup();
}

void Drop_Down_List::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    option->currentText = Shown_Text(option->currentText);
}

} // namespace sw
