#include "image/bank_listing.h"
#include "common/read_file.h"
#include "image/image_records.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sw {

namespace {

using Lines = QStringList;

QString Field(const QString& name, std::size_t offset, const QString& value) {
    return QStringLiteral("  %1 %2 %3").arg(QStringLiteral("%1").arg(offset), 5).arg(name, -28).arg(value);
}

// Offset of a record's field: where the record starts plus the field's place in it.
qsizetype At(qsizetype record, std::size_t field) {
    return record + static_cast<qsizetype>(field);
}

QString Hex32(std::uint32_t v) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

QString Octets(const QByteArray& image, qsizetype offset) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Image_U8(image, offset))
        .arg(Image_U8(image, offset + 1))
        .arg(Image_U8(image, offset + 2))
        .arg(Image_U8(image, offset + 3));
}

QString Hex_Bytes(const QByteArray& image, qsizetype offset, qsizetype count) {
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts << QStringLiteral("%1").arg(Image_U8(image, offset + i), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(u' ');
}

QString Named(std::uint32_t code, std::initializer_list<std::pair<std::uint32_t, const char*>> names) {
    for (const auto& [c, name] : names) {
        if (c == code) return QStringLiteral("%1 (%2)").arg(code).arg(QLatin1String(name));
    }
    return QStringLiteral("%1 (unknown)").arg(code);
}

void List_General_Bank(const QByteArray& b, Lines& out) {
    out << QStringLiteral("bank1.bin: general-parameters bank, %1 bytes").arg(b.size());
    out << Field(QStringLiteral("CAN bit rate [bit/s]"), gb::Can_Bitrate,
                 QString::number(Image_U32(b, gb::Can_Bitrate)));
    out << Field(QStringLiteral("CAN bit rate (copy) [bit/s]"), gb::Can_Bitrate_2,
                 QString::number(Image_U32(b, gb::Can_Bitrate_2)));
    out << Field(QStringLiteral("fixed 9600"), gb::Fixed_9600, QString::number(Image_U32(b, gb::Fixed_9600)));
    out << Field(QStringLiteral("IP address"), gb::Ip, Octets(b, gb::Ip));
    out << Field(QStringLiteral("subnet mask"), gb::Mask, Octets(b, gb::Mask));
    out << Field(QStringLiteral("default gateway"), gb::Gateway, Octets(b, gb::Gateway));
    out << Field(QStringLiteral("fixed 10000"), gb::Fixed_10000,
                 QString::number(Image_U16(b, gb::Fixed_10000)));
    out << Field(QStringLiteral("fixed 10001"), gb::Fixed_10001_A,
                 QString::number(Image_U16(b, gb::Fixed_10001_A)));
    out << Field(QStringLiteral("fixed 10001"), gb::Fixed_10001_B,
                 QString::number(Image_U16(b, gb::Fixed_10001_B)));
    out << Field(QStringLiteral("CAN frame entries"), gb::Can_Entry_Count,
                 QString::number(Image_U32(b, gb::Can_Entry_Count)));
    out << Field(QStringLiteral("CAN table address"), gb::Can_Table_Addr,
                 Hex32(Image_U32(b, gb::Can_Table_Addr)));
    out << Field(QStringLiteral("fixed 19200"), gb::Fixed_19200,
                 QString::number(Image_U32(b, gb::Fixed_19200)));
    out << Field(QStringLiteral("fixed 0"), gb::Fixed_0, QString::number(Image_U8(b, gb::Fixed_0)));
    out << Field(QStringLiteral("fixed 1"), gb::Fixed_1, QString::number(Image_U8(b, gb::Fixed_1)));
    out << Field(QStringLiteral("fixed 8 x 8"), gb::Eights, Hex_Bytes(b, gb::Eights, 8));
    out << Field(QStringLiteral("DNS server"), gb::Dns, Octets(b, gb::Dns));
    out << Field(QStringLiteral("LoRaWAN block address"), gb::LoRaWAN_Block_Addr,
                 Hex32(Image_U32(b, gb::LoRaWAN_Block_Addr)));

    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(gb::Checksum); ++i)
        sum += Image_U8(b, i);
    const std::uint32_t stored = Image_U32(b, gb::Checksum);
    out << Field(QStringLiteral("checksum"), gb::Checksum,
                 stored == sum ? QStringLiteral("%1 (correct)").arg(stored)
                               : QStringLiteral("%1 (WRONG: the bytes sum to %2)").arg(stored).arg(sum));
}

void List_Header(const QByteArray& b, Lines& out) {
    const qsizetype h = 32768;
    auto u8 = [&](std::size_t o) { return Image_U8(b, h + static_cast<qsizetype>(o)); };
    auto u16 = [&](std::size_t o) { return Image_U16(b, h + static_cast<qsizetype>(o)); };
    auto u32 = [&](std::size_t o) { return Image_U32(b, h + static_cast<qsizetype>(o)); };
    auto bytes = [&](std::size_t o, qsizetype n) { return Hex_Bytes(b, h + static_cast<qsizetype>(o), n); };

    out << QStringLiteral("LoRaWAN header at offset 32768 (offsets within the block)");
    out << Field(QStringLiteral("band"), lh::Band,
                 Named(u8(lh::Band), {{0, "AS923"},
                                      {1, "AU915"},
                                      {5, "EU868"},
                                      {6, "KR920"},
                                      {7, "IN865"},
                                      {8, "US915"},
                                      {9, "US915-HYBRID"}}));
    out << Field(QStringLiteral("network type"), lh::Network,
                 Named(u8(lh::Network), {{0, "private"}, {1, "public"}}));
    out << Field(QStringLiteral("activation"), lh::Activation,
                 Named(u8(lh::Activation), {{0, "ABP"}, {1, "OTAA"}}));
    out << Field(QStringLiteral("data rate"), lh::Data_Rate, QString::number(u8(lh::Data_Rate)));
    out << Field(QStringLiteral("device address"), lh::Device_Address, bytes(lh::Device_Address, 4));
    out << Field(QStringLiteral("JoinEUI"), lh::Join_Eui, bytes(lh::Join_Eui, 8));
    out << Field(QStringLiteral("network session key"), lh::Network_Session_Key,
                 bytes(lh::Network_Session_Key, 16));
    out << Field(QStringLiteral("application session key"), lh::App_Session_Key,
                 bytes(lh::App_Session_Key, 16));
    out << Field(QStringLiteral("application key"), lh::App_Key, bytes(lh::App_Key, 16));
    out << Field(QStringLiteral("adaptive data rate"), lh::Adaptive_Data_Rate,
                 QString::number(u8(lh::Adaptive_Data_Rate)));
    out << Field(QStringLiteral("confirmation"), lh::Confirmed,
                 Named(u8(lh::Confirmed), {{0, "unconfirmed"}, {1, "confirmed"}}));
    out << Field(QStringLiteral("maximum payload size"), lh::Payload_Size,
                 QString::number(u8(lh::Payload_Size)));
    out << Field(QStringLiteral("port mode"), lh::Port_Mode,
                 Named(u8(lh::Port_Mode), {{0, "fixed port"}, {1, "FPort per rule"}}));
    out << Field(QStringLiteral("transmit interval"), lh::Transmit_Interval,
                 QString::number(u32(lh::Transmit_Interval)));
    out << Field(QStringLiteral("uplink table address"), lh::Uplink_Table_Addr,
                 Hex32(u32(lh::Uplink_Table_Addr)));
    out << Field(QStringLiteral("downlink table address"), lh::Downlink_Table_Addr,
                 Hex32(u32(lh::Downlink_Table_Addr)));
    out << Field(QStringLiteral("uplink rules"), lh::Uplink_Count, QString::number(u16(lh::Uplink_Count)));
    out << Field(QStringLiteral("downlink rules"), lh::Downlink_Count,
                 QString::number(u16(lh::Downlink_Count)));
    out << Field(QStringLiteral("frequency sub-band"), lh::Sub_Band, QString::number(u8(lh::Sub_Band)));
}

QString Byte_Word(std::uint16_t w) {
    return w == 0xFFFF ? QStringLiteral("-") : QString::number(w);
}

void List_CAN_Frames(const QByteArray& b, Lines& out) {
    out << QStringLiteral("CAN frames (non-empty entries of 1024)");
    int listed = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(CAN_Frame_Capacity); ++i) {
        const qsizetype e = i * static_cast<qsizetype>(CAN_Frame_Entry::Size);
        bool empty = true;
        for (qsizetype k = 0; k < 16; ++k)
            empty = empty && Image_U8(b, e + k) == 0;
        for (qsizetype k = 16; k < 32; ++k)
            empty = empty && Image_U8(b, e + k) == 0xFF;
        if (empty) continue;
        ++listed;
        const std::uint32_t cob = Image_U32(b, At(e, ce::Cob_Id));
        const std::uint8_t flags = Image_U8(b, At(e, ce::Flags));
        QStringList words;
        for (qsizetype k = 0; k < 8; ++k)
            words << Byte_Word(Image_U16(b, At(e, ce::Byte_Words) + 2 * k));
        QString kind = QStringLiteral("receive");
        if (flags != 0) {
            QStringList on;
            if (flags & ce::Tx_On_Change) on << QStringLiteral("OnChange");
            if (flags & ce::Tx_On_Cmd) on << QStringLiteral("OnCMD");
            if (flags & ce::Tx_On_Timer) on << QStringLiteral("OnTimer");
            kind = QStringLiteral("transmit") + (on.isEmpty() ? QString() : u' ' + on.join(u'+'));
        }
        out << QStringLiteral("  [%1] COB-ID %2 %3, %4 (flags %5), Time %6, TimeOut %7, Dim %8, bytes %9")
                   .arg(i)
                   .arg(Hex32(cob & ~ce::Ext_Id_Bit))
                   .arg((cob & ce::Ext_Id_Bit) ? QStringLiteral("29-bit") : QStringLiteral("11-bit"))
                   .arg(kind)
                   .arg(flags)
                   .arg(Image_U32(b, At(e, ce::Time)))
                   .arg(Image_U32(b, At(e, ce::Timeout)))
                   .arg(Image_U8(b, At(e, ce::Dim)))
                   .arg(words.join(u' '));
    }
    if (listed == 0) out << QStringLiteral("  none");
}

void List_Slots(const QByteArray& b, qsizetype table, bool uplink, Lines& out) {
    out << (uplink ? QStringLiteral("Uplink rules (non-empty slots of 256)")
                   : QStringLiteral("Downlink rules (non-empty slots of 256)"));
    int listed = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(Rule_Slot_Capacity); ++i) {
        const qsizetype s = table + i * static_cast<qsizetype>(Rule_Slot::Size);
        bool empty = true;
        for (qsizetype k = 0; k < static_cast<qsizetype>(Rule_Slot::Size); ++k)
            empty = empty && Image_U8(b, s + k) == 0;
        if (empty) continue;
        ++listed;
        QString line = QStringLiteral("  [%1] StartByte %2, NumByte %3, FPort %4")
                           .arg(i)
                           .arg(Image_U16(b, At(s, rs::Start_Byte)))
                           .arg(Image_U16(b, At(s, rs::Num_Byte)))
                           .arg(Image_U8(b, At(s, rs::FPort)));
        if (uplink) {
            const std::uint8_t flags = Image_U8(b, At(s, rs::Flags));
            QStringList on;
            if (flags & rs::On_Change) on << QStringLiteral("OnChange");
            if (flags & rs::On_Cmd) on << QStringLiteral("OnCMD");
            if (flags & rs::On_Timer) on << QStringLiteral("OnTimer");
            line += QStringLiteral(", flags %1%2, Time %3")
                        .arg(flags)
                        .arg(on.isEmpty() ? QString() : QStringLiteral(" (") + on.join(u'+') + u')')
                        .arg(Image_U32(b, At(s, rs::Time)));
        }
        out << line;
    }
    if (listed == 0) out << QStringLiteral("  none");
}

} // namespace

QString List_Bank(const QByteArray& image, QString& error) {
    error.clear();
    Lines out;
    if (image.size() == Bank1_Size) {
        List_General_Bank(image, out);
    } else if (image.size() == Bank2_Size) {
        out << QStringLiteral("bank2.bin: rule-table bank, %1 bytes").arg(image.size());
        List_Header(image, out);
        List_CAN_Frames(image, out);
        const qsizetype block = 32768;
        List_Slots(image, block + static_cast<qsizetype>(Uplink_Table_Offset), true, out);
        List_Slots(image, block + static_cast<qsizetype>(Downlink_Table_Offset), false, out);
    } else {
        error = QStringLiteral("%1 bytes: neither a bank1.bin (%2 bytes) nor a bank2.bin (%3 bytes)")
                    .arg(image.size())
                    .arg(Bank1_Size)
                    .arg(Bank2_Size);
        return {};
    }
    return out.join(u'\n') + u'\n';
}

Result<QByteArray> Read_Bank_File(const QString& path) {
    // An ordinary file of another size is refused before anything is read.
    const QFileInfo info(path);
    if (info.isFile() && info.size() != Bank1_Size && info.size() != Bank2_Size)
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), QString::number(info.size()));
    // The reader checks again on the open file, which cannot change kind.
    Result<QByteArray> bytes = Read_File_Bounded(path, Bank2_Size);
    if (!bytes) {
        if (bytes.Failure().entry != Too_Large_Entry) return bytes;
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), bytes.Failure().args.value(1));
    }
    const qsizetype size = bytes.Value().size();
    if (size != Bank1_Size && size != Bank2_Size)
        return Make_Error(Not_A_Bank_Entry, QDir::toNativeSeparators(path), QString::number(size));
    return bytes;
}

} // namespace sw
