/*
 * Shows which rules use each data-memory position, read from the saved CAN receive, CAN send and
 * LoRaWAN access documents. Refresh rebuilds map_ and the CAN database, hands map_ to the
 * Map_Picture by pointer and fills the findings list, so the picture is re-pointed each time map_
 * is replaced. Hovering or clicking a column sends its position back through the pointed callback,
 * which writes Position_Info into L_Info. Activating a finding turns its first row into a rule
 * window, grid and column and opens that window there. Exports render map_ with a caption to PNG
 * or SVG and write them through Write_Export_File.
 */
#include "launcher/data_memory_map_window.h"
#include "core/export_names.h"
#include "image/data_memory_picture.h"
#include "launcher/picture_export.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"
#include "rules/rule_window.h"
#include "shell/window_util.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace sw {

// The painted picture of the map: one column per used position; pointing at or
// clicking a column reports its position.
class Map_Picture : public QWidget {
  public:
    Map_Picture(const Language_Table& lang, QWidget* parent) : QWidget(parent), lang_(lang) {
        setMouseTracking(true);
        setObjectName(QStringLiteral("Map_Picture"));
    }

    // The picture keeps only the pointer, so map_ must stay in place while it is shown. The fixed
    // size is at least 1 by 1 even when there is no map and the layout is empty.
    void Set_Map(const Data_Memory_Map* map) {
        map_ = map;
        layout_ = map ? Lay_Out_Map(*map) : Map_Picture_Layout{};
        setFixedSize(std::max(layout_.width, 1), std::max(layout_.height, 1));
        update();
    }

    std::function<void(int position)> pointed; // -1 when no position is under the mouse

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Paint_Map(p, map_, layout_, nullptr, palette(), lang_);
    }
    // Mouse tracking from the constructor lets moves arrive without a button held, so hovering and
    // clicking report the same way.
    void mouseMoveEvent(QMouseEvent* e) override { Point(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override { Point(e->position().toPoint()); }

  private:
    // Column_At gives an index into positions, or a negative value outside every column, and the
    // index is turned into the stored position number. For example, with used positions 3 and 7,
    // column 1 reports 7.
    void Point(const QPoint& at) {
        if (!map_ || !pointed) return;
        const int column = layout_.Column_At(at.x());
        pointed(column < 0 ? -1 : map_->positions[static_cast<std::size_t>(column)].position);
    }

    const Language_Table& lang_;
    const Data_Memory_Map* map_ = nullptr;
    Map_Picture_Layout layout_;
};

TFData_Memory_Map::TFData_Memory_Map(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FData_Memory_Map"));
}

void TFData_Memory_Map::Build_Controls() {
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);

    buttons_ = Make_Picture_Buttons(
        this, [this] { Refresh(); }, [this](bool svg) { Export(svg); });

    picture_ = new Map_Picture(state_.Lang, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(picture_);
    scroll_->setWidgetResizable(false);
    // The minimum height is the height of an empty map's layout plus 24 pixels.
    scroll_->setMinimumHeight(Lay_Out_Map({}).height + 24);
    // L_Info is created below; the callback reads it only on mouse events, which come after
    // Build_Controls has finished.
    picture_->pointed = [this](int position) {
        L_Info->setText(position < 0 ? state_.Txt(Map_Window_Entry::Point_Hint) : Position_Info(position));
    };

    L_Info = new QLabel(this);
    L_Info->setObjectName(QStringLiteral("L_Info"));
    L_Info->setWordWrap(true);
    L_Info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Findings = new QLabel(this);
    L_Findings->setObjectName(QStringLiteral("L_Findings"));
    LB_Findings = new QListWidget(this);
    LB_Findings->setObjectName(QStringLiteral("LB_Findings"));
    L_Findings->setBuddy(LB_Findings);
    // The list row is used directly as the finding index, which holds because Refresh adds the
    // findings before any other rows.
    connect(LB_Findings, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Open_Finding(LB_Findings->row(item)); });

    layout->addLayout(buttons_.row);
    layout->addWidget(scroll_);
    layout->addWidget(L_Info);
    layout->addWidget(L_Findings);
    layout->addWidget(LB_Findings, 1);
    Set_Lang();
}

void TFData_Memory_Map::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Map_Window_Entry::Title));
    Set_Picture_Button_Texts(buttons_, state_);
    L_Findings->setText(state_.Txt(Map_Window_Entry::Findings));
    L_Info->setText(state_.Txt(Map_Window_Entry::Point_Hint));
    // A hidden window is not re-read here; showEvent refreshes it when it is next opened.
    if (isVisible()) Refresh();
}

void TFData_Memory_Map::Set_Rule_Windows(Rule_Window* lora_access, Rule_Window* receive,
                                         Rule_Window* transmit) {
    lora_access_ = lora_access;
    receive_ = receive;
    transmit_ = transmit;
}

void TFData_Memory_Map::showEvent(QShowEvent* event) {
    TF_Window::showEvent(event);
    // A spontaneous show, one sent by the window system rather than by a show call, keeps the map
    // already read.
    if (event->spontaneous()) return;
    Refresh();
}

void TFData_Memory_Map::Refresh() {
    Ensure_Built();
    map_ = {};
    can_ = {};
    LB_Findings->clear();
    Result<Data_Memory_Map> read =
        Read_Data_Memory_Map(state_.CAN_Rec_File, state_.CAN_Send_File, state_.LoRaWAN_Access_File);
    if (!read) {
        picture_->Set_Map(nullptr);
        L_Info->setText(state_.Lang.Message(read.Failure()));
        return;
    }
    map_ = std::move(read).Value();
    picture_->Set_Map(&map_);
    L_Info->setText(state_.Txt(Map_Window_Entry::Point_Hint));
    for (const Map_Finding& f : map_.findings) {
        auto* item = new QListWidgetItem(Finding_Text(f, state_.Lang), LB_Findings);
        item->setForeground(
            Text_On(LB_Findings->palette().color(QPalette::Base), Is_Conflict(f.kind) ? 0xB71C1C : 0x5D4037));
    }
    if (map_.findings.empty()) {
        auto* item = new QListWidgetItem(state_.Txt(Map_Entry::No_Findings), LB_Findings);
        // With no flags the placeholder cannot be selected, and its row is past the end of the
        // empty findings anyway.
        item->setFlags(Qt::NoItemFlags);
    }
    // After the findings, so that each finding keeps its row in the list.
    can_ = Read_Map_Can_Database(state_.Project_Dir);
    if (can_.failure) {
        auto* item = new QListWidgetItem(state_.Lang.Message(*can_.failure), LB_Findings);
        item->setFlags(Qt::NoItemFlags);
    }
}

QString TFData_Memory_Map::Position_Info(int position) const {
    const Map_Position* p = map_.Find(position);
    // A position with no entry in the map is one that no rule touches.
    if (!p) return state_.Txt(Map_Window_Entry::Unused).arg(position);
    QStringList rows;
    for (const Map_Touch& t : p->touches)
        rows << Touch_Signals_Text(map_, can_, t, state_.Lang);
    return state_.Txt(Map_Window_Entry::Position).arg(position).arg(rows.join(QStringLiteral("; ")));
}

void TFData_Memory_Map::Open_Finding(int index) {
    // Rows past the findings, such as the placeholder or the CAN database message, fall outside
    // this range and do nothing.
    if (index < 0 || index >= static_cast<int>(map_.findings.size())) return;
    const Map_Finding& f = map_.findings[static_cast<std::size_t>(index)];
    if (f.rows.empty()) return;
    const Map_Touch t = f.rows.front();
    Rule_Window* window = nullptr;
    int grid = 0;
    int column = 0;
    switch (t.lane) {
    case Map_Lane::Receive:
        window = receive_;
        // Byte 0 stands for the COB-ID column; byte n maps to the nth byte column, so byte 3 gives
        // Byte1 + 2.
        column = t.byte ? CAN_Rec::Byte1 + t.byte - 1 : CAN_Rec::CobID;
        break;
    case Map_Lane::Transmit:
        window = transmit_;
        column = t.byte ? CAN_Send::Byte1 + t.byte - 1 : CAN_Send::CobID;
        break;
    case Map_Lane::Uplink:
        window = lora_access_;
        column = LoRa_Access::Up::StartByte;
        break;
    case Map_Lane::Downlink:
        window = lora_access_;
        // Grid 1 is the LoRaWAN window's downlink grid; uplink rows use grid 0.
        grid = 1;
        column = LoRa_Access::Down::StartByte;
        break;
    }
    if (!window) return;
    // Opened from that rule window: back to it, at the row.
    if (window->isVisible()) {
        window->Show_Cell_At(grid, t.row, column);
        reject();
        return;
    }
    // Otherwise the rule window opens modally at the cell, and the map is read again afterwards
    // because rules may have been saved meanwhile.
    window->Show_Cell_On_Open(grid, t.row, column);
    window->exec();
    Refresh();
}

Status TFData_Memory_Map::Export_Png(const QString& path) const {
    const Map_Caption caption = Map_Export_Caption(map_, state_.Project_Name, state_.Lang);
    // The path goes to Png_Bytes as well as to the writer; a failure there stops before anything
    // is written.
    const Result<QByteArray> png = Png_Bytes(Map_Image(map_, &caption, state_.Lang), path);
    if (!png) return png.To_Status();
    return Write_Export_File(state_, path, png.Value(), Pipe_Wait::Refuse);
}

Status TFData_Memory_Map::Export_Svg(const QString& path) const {
    const Map_Caption caption = Map_Export_Caption(map_, state_.Project_Name, state_.Lang);
    return Write_Export_File(state_, path, Map_Svg(map_, state_.Lang, &caption), Pipe_Wait::Refuse);
}

QString TFData_Memory_Map::Suggested_Picture_Path(const QString& extension) const {
    return Suggested_Export_Path(state_.Project_Dir, state_.Project_Name, QStringLiteral("map"), extension);
}

void TFData_Memory_Map::Export(bool svg) {
    // Export_Picture gets the dialog title, the proposed path and a writer that picks the format
    // from svg.
    Export_Picture(this, state_, platform_, svg,
                   state_.Txt(svg ? Map_Window_Entry::Export_Svg : Map_Window_Entry::Export_Png),
                   Suggested_Picture_Path(svg ? QStringLiteral("svg") : QStringLiteral("png")),
                   [this, svg](const QString& path) { return svg ? Export_Svg(path) : Export_Png(path); });
}

} // namespace sw
