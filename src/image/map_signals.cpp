/*
 * Reads the configuration's CAN.dbc and, for the byte of the data memory map under the pointer,
 * finds the DBC signals with bits in that byte and adds them to the byte's description.
 * Read_Map_Can_Database is called first and yields either a database or its failure.
 * Touch_Signals_Text then uses Signals_In_Byte to find the signals and Signal_Bits_Text to word
 * each one. Each found signal is a pointer into the database's signal list, so the database must
 * outlive the results.
 */
#include "image/map_signals.h"

#include "lang/language_table.h"
#include "rules/dbc_import.h"

#include <QFileInfo>

namespace sw {

Map_Can_Database Read_Map_Can_Database(const QString& project_dir) {
    Map_Can_Database out;
    // With no project folder there is neither a database nor a failure.
    if (project_dir.isEmpty()) return out;
    const QString path = Configuration_Dbc_Path(project_dir);
    const QFileInfo info(path);
    // A dangling symbolic link fails exists() but passes isSymLink(), so it is still read and its
    // failure is reported, rather than being treated as no database.
    if (!info.exists() && !info.isSymLink()) return out;
    Result<Dbc_Database> read = Read_Dbc_File(path);
    if (read)
        out.database = std::move(read).Value();
    else
        out.failure = Wrap_Error(Map_Signal_Entry::Unreadable, read.Failure());
    return out;
}

std::vector<Map_Signal_Bits> Signals_In_Byte(const Data_Memory_Map& map, const Dbc_Database& db,
                                             const Map_Touch& touch) {
    std::vector<Map_Signal_Bits> out;
    // Map bytes count from 1 and DBC bytes from 0, so Byte3 of the map matches the signals' byte
    // 2.
    if ((touch.lane != Map_Lane::Receive && touch.lane != Map_Lane::Transmit) || touch.byte < 1) return out;
    const auto frame = map.frames.find({touch.lane, touch.row});
    if (frame == map.frames.end()) return out;
    // The extended flag is part of the lookup, so an 11-bit frame and a 29-bit frame with the same
    // number find different messages.
    const Dbc_Message* m = db.Find(frame->second.id, frame->second.extended);
    if (!m) return out;
    for (const Dbc_Signal& s : m->signal_list) {
        for (const Dbc_Byte_Bits& b : Signal_Bytes(s))
            if (b.byte == touch.byte - 1) out.push_back({&s, b});
    }
    return out;
}

QString Signal_Bits_Text(const Map_Signal_Bits& s, const Language_Table& lang) {
    const Dbc_Signal& signal = *s.signal;
    // A signal with one bit in this byte uses the shorter text: a 16-bit signal whose bit 7 alone
    // falls here gives "Speed, bit 7 of 16".
    const QString bits =
        s.bits.signal_low == s.bits.signal_high
            ? lang.Message(Make_Error(Map_Signal_Entry::Bit, signal.name, QString::number(s.bits.signal_low),
                                      QString::number(signal.length)))
            : lang.Message(Make_Error(Map_Signal_Entry::Bits, signal.name, QString::number(s.bits.signal_low),
                                      QString::number(s.bits.signal_high), QString::number(signal.length)));
    // Up to 15 significant digits with trailing zeros dropped, so a factor of 0.1 prints as 0.1
    // rather than as a long binary expansion.
    const QString factor = QString::number(signal.factor, 'g', 15);
    return signal.unit.isEmpty()
               ? lang.Message(Make_Error(Map_Signal_Entry::Scale, bits, factor))
               : lang.Message(Make_Error(Map_Signal_Entry::Scale_Unit, bits, factor, signal.unit));
}

QString Touch_Signals_Text(const Data_Memory_Map& map, const Map_Can_Database& can, const Map_Touch& touch,
                           const Language_Table& lang) {
    const QString text = Touch_Text(touch, lang);
    // With no database, or one that failed to read, the text is the byte's own description alone.
    if (!can.database) return text;
    QStringList names;
    for (const Map_Signal_Bits& s : Signals_In_Byte(map, *can.database, touch))
        names << Signal_Bits_Text(s, lang);
    if (names.isEmpty()) return text;
    // Two signals join as "receive frame row 2, Byte1 — A, bits 0–3 of 4, 1/bit; B, bits 4–7 of 4,
    // 1/bit".
    return lang.Message(Make_Error(Map_Signal_Entry::With_Signals, text, names.join(QStringLiteral("; "))));
}

} // namespace sw
