// The bank dump: any bytes; an image of either size is read and listed, with
// its checksum called correct exactly when it verifies; anything else refused.
#include "fuzz_support.h"
#include "image/bank_listing.h"
#include "image/image_records.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray image = fuzz::Bytes(data, size);
    // Short inputs stand for the start of an image: padded with zeros to the
    // nearer size, so that the fuzzer reaches the listing quickly.
    if (size > 0 && size < Bank1_Size && (data[0] & 0x80) != 0)
        image.resize(Bank1_Size, '\0');
    else if (size > Bank1_Size && size < Bank2_Size)
        image.resize(Bank2_Size, '\0');

    // The command-line tool reads only a file of an image's size.
    const bool image_size = image.size() == Bank1_Size || image.size() == Bank2_Size;
    const Result<QByteArray> read = Read_Bank_File(fuzz::Write_File(QStringLiteral("bank.bin"), image));
    FUZZ_CHECK(read.Ok() == image_size, QString::number(image.size()));
    FUZZ_CHECK(!read || read.Value() == image, QString::number(image.size()));

    const Result<QString> listed = List_Bank(image);
    FUZZ_CHECK(image_size == listed.Ok(), QString::number(image.size()));
    const QString listing = listed ? listed.Value() : QString();
    FUZZ_CHECK(image_size == !listing.isEmpty(), QString::number(image.size()));
    if (image.size() == Bank1_Size) {
        std::uint32_t sum = 0, stored = 0;
        for (qsizetype i = 0; i < static_cast<qsizetype>(General_Bank_Layout::Checksum); ++i)
            sum += static_cast<std::uint8_t>(image[i]);
        for (int i = 3; i >= 0; --i)
            stored = (stored << 8) | static_cast<std::uint8_t>(
                                         image[static_cast<qsizetype>(General_Bank_Layout::Checksum) + i]);
        FUZZ_CHECK(listing.contains(QStringLiteral("(correct)")) == (sum == stored), listing);
    }
    return 0;
}
