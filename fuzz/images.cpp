// The image compiler fed from fuzzed documents: the input holds ParGen.xml,
// CAN_Rec_Frames.xml, CAN_Send_Frames.xml and LoRaWAN_SetAccess.xml in that
// order, separated by the byte 0x1E; a missing or empty part is a missing
// document. A build either fails and gives no images, or gives two images of
// their sizes with the fixed addresses and a checksum that verifies, the same
// as a fresh compiler gives.
#include "core/app_state.h"
#include "fuzz_support.h"
#include "image/bank_builder.h"
#include "image/bank_listing.h"
#include "image/image_records.h"
#include "lang/language_table.h"

#include <QFile>

#include <memory>

using namespace sw;

namespace {

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = fuzz::Bytes(data, size).split('\x1e');
    const char* names[] = {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml",
                           "LoRaWAN_SetAccess.xml"};
    QString paths[4];
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (i < parts.size() && !parts[i].isEmpty())
            paths[i] = fuzz::Write_File(name, parts[i]);
        else
            QFile::remove(paths[i] = fuzz::Folder() + u'/' + name);
    }
    static App_State state;
    state.ParGen_File = paths[0];
    state.CAN_Rec_File = paths[1];
    state.CAN_Send_File = paths[2];
    state.LoRaWAN_Access_File = paths[3];
    const Configuration_Documents documents = Load_Configuration_Documents(state);

    // One compiler for every input, as the configurator keeps one for a session.
    static Bank_Builder builder;
    Bank_Images images;
    if (const Status built = builder.Build(documents, images); !built) {
        FUZZ_CHECK(images.bank1.isEmpty() && images.bank2.isEmpty(),
                   Default_Language_Table().Message(built.Failure()));
        return 0;
    }
    FUZZ_CHECK(images.bank1.size() == Bank1_Size, QString::number(images.bank1.size()));
    FUZZ_CHECK(images.bank2.size() == Bank2_Size, QString::number(images.bank2.size()));
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(General_Bank_Layout::Checksum); ++i)
        sum += static_cast<std::uint8_t>(images.bank1[i]);
    FUZZ_CHECK(U32(images.bank1, General_Bank_Layout::Checksum) == sum, QString::number(sum));
    FUZZ_CHECK(U32(images.bank1, General_Bank_Layout::Can_Table_Addr) == CAN_Table_Address, QString());
    FUZZ_CHECK(U32(images.bank1, General_Bank_Layout::LoRaWAN_Block_Addr) == LoRaWAN_Block_Address,
               QString());

    const Result<QString> listing1 = List_Bank(images.bank1);
    FUZZ_CHECK(listing1 && listing1.Value().contains(QStringLiteral("(correct)")), QString());
    const Result<QString> listing2 = List_Bank(images.bank2);
    FUZZ_CHECK(listing2 && !listing2.Value().isEmpty(), QString());

    // Nothing of an earlier build survives into a later one.
    auto fresh = std::make_unique<Bank_Builder>();
    Bank_Images again;
    FUZZ_CHECK(fresh->Build(documents, again).Ok(), QString());
    FUZZ_CHECK(again.bank1 == images.bank1 && again.bank2 == images.bank2, QString());
    return 0;
}
