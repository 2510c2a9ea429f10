/*
 * Writes CAN receive and transmit documents of a chosen number of enabled rows through the
 * program's own writers, and gives two floors for reading such a file: a bare pugixml parse, and
 * that parse followed by converting every row attribute to a QString. Both readers go through
 * Load_File, which ends the process on any open or parse failure, so a benchmark never times a
 * missing or broken file.
 */
#include "bench_documents.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <pugixml.hpp>

namespace sw::bench {

void Write_CAN_Documents(const QString& rec_path, const QString& send_path, int frames) {
    Rule_Rows rec = New_CAN_Receive_Rows();
    Rule_Rows send = New_CAN_Transmit_Rows();
    for (int r = 1; r <= frames; ++r) {
        rec.Set_Row_Texts(r, {"Y", QString::number(r), "2.0A (11 bits)", "8", "1000"});
        send.Set_Row_Texts(r, {"Y", QString::number(r), "2.0B (29 bits)", "8", "Y", "N", "Y", "500"});
        for (int k = 0; k < 8; ++k) {
            // Taking r * 8 + k modulo MAX_Byte keeps every byte below MAX_Byte; row 2, byte index
            // 3 gives 19 whenever MAX_Byte is above 19.
            rec.Set_Cell(r, CAN_Rec::Byte1 + k, QString::number((r * 8 + k) % CAN_Rec::MAX_Byte));
            send.Set_Cell(r, CAN_Send::Byte1 + k, QString::number((r * 8 + k) % CAN_Send::MAX_Byte));
        }
        rec.Set_Cell(r, CAN_Rec::Mnemonic, QStringLiteral("receive rule %1").arg(r));
        send.Set_Cell(r, CAN_Send::Mnemonic, QStringLiteral("transmit rule %1").arg(r));
    }
    // The || short-circuits, so if the receive write fails the transmit file is not written; the
    // process aborts either way.
    if (!Write_CAN_Rec_Frames(rec_path, rec) || !Write_CAN_Send_Frames(send_path, send)) std::abort();
}

namespace {

void Load_File(const QString& path, pugi::xml_document& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = file.readAll();
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) std::abort();
}

} // namespace

void Parse_File(const QString& path) {
    pugi::xml_document doc;
    Load_File(path, doc);
    // Handing the root to DoNotOptimize keeps the compiler from discarding the parse as unused
    // work.
    benchmark::DoNotOptimize(doc.first_child());
}

void Parse_File_Texts(const QString& path) {
    pugi::xml_document doc;
    Load_File(path, doc);
    qsizetype length = 0;
    // Only the direct children of the root element count as rows; deeper elements are not read.
    for (const pugi::xml_node row : doc.first_child().children()) {
        for (const pugi::xml_attribute attribute : row.attributes())
            length += QString::fromUtf8(attribute.value()).size();
    }
    benchmark::DoNotOptimize(length);
}

} // namespace sw::bench
