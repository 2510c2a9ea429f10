#include "rules/rule_delegates.h"

#include "rules/list_items.h"
#include "rules/rule_grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <utility>

namespace sw {

namespace {
// Items a drop-down shows at once; lists no longer than this open with their
// drop-down shown.
constexpr int List_Delegate_Rows = 20;
} // namespace

// A text laid out as the style lays out a cell's text: `size` is the size the
// style gives the text (its own layout, one line of any width), `drawn` the
// layout it draws, in lines of `line_width`.
struct Rule_Cell_Delegate::Laid_Out_Text {
    QSize size;
    std::shared_ptr<QTextLayout> drawn; // shared: the table copies its entries
    int line_width = -1;
    bool fits = false; // one line no wider than its line: drawn whole, not cut
};

// The texts laid out for one font, direction and alignment, by text and cell
// width (a text such as "8" shows in columns of several widths); cleared when
// one of them changes or when it holds as many texts as a few screens show.
struct Rule_Cell_Delegate::Text_Cache {
    static constexpr qsizetype Most_Texts = 1024; // a screen shows a few hundred
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment;
    QHash<std::pair<QString, int>, Laid_Out_Text> texts;
};

Rule_Cell_Delegate::Rule_Cell_Delegate(Rule_Grid* grid)
    : QStyledItemDelegate(grid), grid_(grid), texts_(std::make_unique<Text_Cache>()) {}

Rule_Cell_Delegate::~Rule_Cell_Delegate() = default;

namespace {

// The width the style lays a text out in to learn its size: any.
constexpr int Any_Width = std::numeric_limits<int>::max() / 256;

// Whether `style` is one whose drawing of a cell's text the kept layouts copy
// (checked pixel for pixel); other styles draw their cells themselves.
bool Draws_Common_Cells(const QStyle* style) {
    return qstrcmp(style->metaObject()->className(), "QFusionStyle") == 0;
}

// The style's layout of a cell's text: its lines of `line_width`.
QSizeF Lay_Out_Lines(QTextLayout& layout, int line_width) {
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(line_width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return {width, height};
}

} // namespace

Rule_Cell_Delegate::Laid_Out_Text& Rule_Cell_Delegate::Laid_Out(const QStyleOptionViewItem& cell) const {
    Text_Cache& cache = *texts_;
    if (cache.font != cell.font || cache.direction != cell.direction ||
        cache.alignment != cell.displayAlignment || cache.texts.size() >= Text_Cache::Most_Texts) {
        cache.texts.clear();
        cache.font = cell.font;
        cache.direction = cell.direction;
        cache.alignment = cell.displayAlignment;
    }
    const std::pair<QString, int> key{cell.text, cell.rect.width()};
    if (const auto it = cache.texts.find(key); it != cache.texts.end()) return *it;

    Laid_Out_Text text;
    // The size the style gives the text: one line of any width.
    QTextOption sizing;
    sizing.setWrapMode(QTextOption::WordWrap);
    QTextLayout sized(cell.text, cell.font);
    sized.setTextOption(sizing);
    const QSizeF natural = Lay_Out_Lines(sized, Any_Width);
    text.size = QSize(qCeil(natural.width()), qCeil(natural.height()));
    // The layout the style draws, its lines laid out when their width is known.
    QTextOption drawing;
    drawing.setWrapMode(QTextOption::ManualWrap);
    drawing.setTextDirection(cell.direction);
    drawing.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    text.drawn = std::make_shared<QTextLayout>(cell.text, cell.font);
    text.drawn->setTextOption(drawing);
    text.drawn->setCacheEnabled(true);
    return *cache.texts.insert(key, text);
}

void Rule_Cell_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    constexpr auto Other_Features = QStyleOptionViewItem::HasCheckIndicator |
                                    QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    const bool plain_text = !cell.text.isEmpty() && (cell.features & QStyleOptionViewItem::HasDisplay) &&
                            !(cell.features & Other_Features) &&
                            !(cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
                            cell.decorationPosition == QStyleOptionViewItem::Left &&
                            (cell.showDecorationSelected || !(cell.state & QStyle::State_Selected)) &&
                            Draws_Common_Cells(style);
    if (!plain_text) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // Where the style puts the text: the whole cell, or the text's own size
    // aligned in it; then the margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, widget) + 1;
    Laid_Out_Text& text = Laid_Out(cell);
    QRect text_rect = cell.rect;
    if (!cell.showDecorationSelected) {
        const QSize size =
            QSize(text.size.width() + 2 * margin, text.size.height()).boundedTo(cell.rect.size());
        text_rect = QStyle::alignedRect(cell.direction, cell.displayAlignment, size, cell.rect);
    }
    text_rect.adjust(margin, 0, -margin, 0);
    if (text.line_width != text_rect.width()) {
        text.line_width = text_rect.width();
        Lay_Out_Lines(*text.drawn, text.line_width);
        text.fits =
            text.drawn->lineCount() == 1 && text.drawn->lineAt(0).naturalTextWidth() <= text.line_width;
    }
    if (!text.fits) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // The cell without its text, then the text in the style's colour.
    QStyleOptionViewItem empty = cell;
    empty.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &empty, painter, widget);
    QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) group = QPalette::Inactive;
    const QPalette::ColorRole role =
        (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                        text.drawn->boundingRect().size().toSize(), text_rect)
                        .top();
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(group, role));
    text.drawn->draw(painter, QPointF(text_rect.x(), top));
    painter->restore();
}

bool Rule_Cell_Delegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && grid_ && grid_->Jump_Wanted(key)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->Jump_Next_Field(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* Text_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(32767); // the widget's largest
    return editor;
}

namespace {

QRect Indicator_Rect(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    QRect r(0, 0, w, h);
    r.moveCenter(option.rect.center());
    return r;
}

bool Is_Checked(const QModelIndex& index) {
    return index.data(Qt::EditRole).toString() == QLatin1String("Y");
}

void Toggle(QAbstractItemModel* model, const QModelIndex& index) {
    model->setData(index, Is_Checked(index) ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
}

} // namespace

void Check_Box_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionButton box;
    if (cell.widget) box.initFrom(cell.widget);
    box.rect = Indicator_Rect(option);
    const bool checked = Is_Checked(index);
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(box.rect.topLeft(), Box_Pixels(style, box, cell.widget, ratio, checked));
}

const QPixmap& Check_Box_Delegate::Box_Pixels(const QStyle* style, const QStyleOptionButton& box,
                                              const QWidget* widget, qreal ratio, bool checked) const {
    Drawn_Box& drawn = drawn_[checked ? 1 : 0];
    if (!drawn.pixels.isNull() && drawn.style == style && drawn.palette == box.palette.cacheKey() &&
        drawn.group == box.palette.currentColorGroup() && drawn.size == box.rect.size() &&
        drawn.direction == box.direction && drawn.ratio == ratio)
        return drawn.pixels;
    QPixmap pixels(box.rect.size() * ratio);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::transparent);
    QStyleOptionButton at_origin = box;
    at_origin.rect.moveTopLeft({0, 0});
    QPainter painter(&pixels);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &at_origin, &painter, widget);
    painter.end();
    drawn = {pixels,        style, box.palette.cacheKey(), box.palette.currentColorGroup(), box.rect.size(),
             box.direction, ratio};
    return drawn.pixels;
}

bool Check_Box_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!(index.flags() & Qt::ItemIsEnabled)) return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        Toggle(model, index);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        Toggle(model, index);
        return true;
    }
    default:
        return false;
    }
}

List_Cell_Editor::List_Cell_Editor(const QStringList& items, QStringListModel* model, int popup_width,
                                   QWidget* parent)
    : QComboBox(parent), items_(items), popup_width_(popup_width) {
    setEditable(true);
    // Typed text never becomes an item of the shared list.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(model);
    setCompleter(nullptr); // the editor completes by itself, see Complete()
    setFrame(false);
    setMaxVisibleItems(List_Delegate_Rows);
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &List_Cell_Editor::Complete);
    // QComboBox reports arrow keys, the wheel and Enter in the line as
    // "activated" too; only a pick in the drop-down ends the edit.
    connect(this, &QComboBox::activated, this, [this] {
        if (!closing_popup_) return;
        closing_popup_ = false;
        emit Item_Picked(picked_with_);
    });
}

void List_Cell_Editor::Set_Cell_Text(const QString& text) {
    const qsizetype at = items_.indexOf(text);
    setCurrentIndex(static_cast<int>(at));
    if (at < 0) setEditText(text);
    lineEdit()->selectAll(); // the first key typed replaces the text
}

void List_Cell_Editor::showPopup() {
    // The drop-down opens on the item the text picks.
    if (const std::optional<qsizetype> at = Typed_List_Item(items_, currentText()))
        setCurrentIndex(static_cast<int>(*at));
    view()->setMinimumWidth(popup_width_);
    QComboBox::showPopup();
    // Without an item picked, the first one is marked, so that Enter takes what
    // is seen and Down goes to the second.
    if (currentIndex() < 0 && count() > 0) view()->setCurrentIndex(model()->index(0, modelColumn()));
}

void List_Cell_Editor::hidePopup() {
    QComboBox::hidePopup();
    // A pick in the drop-down hides it and then reports the pick, in the same
    // event; any later "activated" is not a pick.
    closing_popup_ = true;
    QTimer::singleShot(0, this, [this] { closing_popup_ = false; });
}

bool List_Cell_Editor::eventFilter(QObject* watched, QEvent* event) {
    // The drop-down takes Enter already as a shortcut override.
    const bool key_event = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == view() && key_event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (view()->isVisible()) { // once, for the override or the key press
                QComboBox::hidePopup();
                emit Edit_Cancelled();
            }
            return true;
        }
        picked_with_ = key;
    } else if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        picked_with_ = 0;
    }
    return QComboBox::eventFilter(watched, event);
}

void List_Cell_Editor::keyPressEvent(QKeyEvent* event) {
    // The combo box hands the keys on to its line; the arrow keys step from the
    // item the text picks.
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) break;
        Step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Step((event->key() == Qt::Key_PageUp ? -1 : 1) * (maxVisibleItems() - 1));
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        erasing_ = true;
        break;
    default:
        if (!event->text().isEmpty()) erasing_ = false;
        break;
    }
    QComboBox::keyPressEvent(event);
}

void List_Cell_Editor::Step(int delta) {
    if (items_.isEmpty()) return;
    const std::optional<qsizetype> at = Typed_List_Item(items_, currentText());
    const qsizetype from = at ? *at : currentIndex();
    const qsizetype to = from < 0 ? 0 : std::clamp<qsizetype>(from + delta, 0, items_.size() - 1);
    setCurrentIndex(static_cast<int>(to));
    setEditText(items_[to]);
    lineEdit()->selectAll(); // the next key typed starts a new search
}

void List_Cell_Editor::Complete(const QString& typed) {
    // After an erasing key the text stays as the user left it; otherwise the
    // rest of the picked item follows the cursor, selected, so that typing on
    // replaces it.
    if (erasing_ || typed.isEmpty() || lineEdit()->cursorPosition() != typed.size()) return;
    const std::optional<qsizetype> at = Typed_List_Item(items_, typed);
    if (!at) return;
    const QString& item = items_[*at];
    if (item.size() <= typed.size() || !item.startsWith(typed, Qt::CaseInsensitive)) return;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed + item.mid(typed.size()));
    lineEdit()->setSelection(static_cast<int>(typed.size()), static_cast<int>(item.size() - typed.size()));
}

List_Delegate::List_Delegate(Rule_Grid* grid, QStringList items)
    : Rule_Cell_Delegate(grid), items_(std::move(items)), model_(new QStringListModel(items_, this)) {}

void List_Delegate::Set_Items(QStringList items) {
    // Every opening of a window sets the same shared list again.
    if (items == items_) return;
    items_ = std::move(items);
    model_->setStringList(items_);
    widest_item_ = -1;
}

bool List_Delegate::Opens_Drop_Down() const {
    return !items_.isEmpty() && items_.size() <= List_Delegate_Rows;
}

int List_Delegate::Widest_Item(const QWidget* parent) const {
    if (widest_item_ < 0) {
        const QFontMetrics metrics = parent->fontMetrics();
        widest_item_ = 0;
        for (const QString& item : items_)
            widest_item_ = std::max(widest_item_, metrics.horizontalAdvance(item));
    }
    return widest_item_;
}

int List_Delegate::Popup_Width(const QWidget* parent) const {
    const QStyle* style = parent->style();
    // The item view's text margins, a scroll bar and the drop-down's frame,
    // with room for a menu-like style's padding.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                        2 * parent->fontMetrics().averageCharWidth();
    const int scroll_bar =
        items_.size() > List_Delegate_Rows ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int width = Widest_Item(parent) + margins + scroll_bar;
    // Never wider than the screen.
    const QScreen* screen = parent->screen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void List_Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // In a column narrower than its longest item the editor reaches over the
    // next cell, so that what is typed or picked shows whole; at the right edge
    // of the grid it reaches over the cell before instead.
    QStyleOptionComboBox box;
    box.initFrom(editor);
    box.editable = true;
    box.frame = false;
    const QSize text(Widest_Item(editor) + editor->fontMetrics().averageCharWidth(), editor->height());
    const int wanted = editor->style()->sizeFromContents(QStyle::CT_ComboBox, &box, text, editor).width();
    QRect area = editor->geometry();
    if (area.width() >= wanted) return;
    area.setWidth(wanted);
    if (const QWidget* viewport = editor->parentWidget(); viewport && area.right() >= viewport->width())
        area.moveRight(std::max(viewport->width() - 1, area.width() - 1));
    editor->setGeometry(area);
}

QWidget* List_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* editor = new List_Cell_Editor(items_, model_, Popup_Width(parent), parent);
    auto* self = const_cast<List_Delegate*>(this);
    // The drop-down had the keyboard, not the editor: the grid takes it back, so
    // that the keys go on where the user left them. A pick with Enter moves on
    // as Enter does elsewhere in the grid.
    connect(editor, &List_Cell_Editor::Item_Picked, self, [self, editor](int key) {
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!self->grid_) return;
        self->grid_->setFocus(Qt::PopupFocusReason);
        self->grid_->Jump_Next_Field(key);
    });
    connect(editor, &List_Cell_Editor::Edit_Cancelled, self, [self, editor] {
        emit self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        if (self->grid_) self->grid_->setFocus(Qt::PopupFocusReason);
    });
    return editor;
}

void List_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<List_Cell_Editor*>(editor))
        list->Set_Cell_Text(index.data(Qt::EditRole).toString());
}

void List_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* list = qobject_cast<List_Cell_Editor*>(editor);
    if (!list) return;
    // Text that picks no item stores nothing: the cell keeps its text.
    const std::optional<qsizetype> at = Typed_List_Item(items_, list->currentText());
    if (!at) return;
    const QString& item = items_[*at];
    if (item != index.data(Qt::EditRole).toString()) model->setData(index, item, Qt::EditRole);
}

} // namespace sw
