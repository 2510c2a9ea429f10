#include "dbc/dbc_database.h"

#include "common/read_file.h"
#include "common/text_decoding.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// The bit of the frame that holds one bit of a signal: byte * 8 + bit within
// the byte (0 its least significant bit).
using Frame_Bit = int;

// Frame bits of the signal's raw value, from its least significant bit up.
//
// Intel ("@1"): the start bit is the least significant bit and the value runs
// upwards through the frame, little-endian.
// Motorola ("@0"): the start bit is the most significant bit, numbered as the
// DBC format numbers bits, in "sawtooth" order: bit 7 of byte 0 is 7 and bit 0
// of byte 1 is 8, and the bit that follows bit 0 of a byte (towards the least
// significant end of the value) is bit 7 of the next byte. Source: Vector's
// "DBC File Format Documentation" 1.0.5, section 8.1 (signal definition), and
// the byte-order pictures of the cantools documentation ("Motorola / big
// endian"), which number the bits the same way.
std::vector<Frame_Bit> Frame_Bits(const Dbc_Signal& s) {
    std::vector<Frame_Bit> bits(static_cast<std::size_t>(std::max(s.length, 0)));
    if (s.order == Dbc_Byte_Order::Intel) {
        for (int i = 0; i < s.length; ++i)
            bits[static_cast<std::size_t>(i)] = s.start_bit + i;
        return bits;
    }
    int position = s.start_bit;
    for (int i = s.length - 1; i >= 0; --i) {
        bits[static_cast<std::size_t>(i)] = position;
        position = position % 8 == 0 ? position + 15 : position - 1;
    }
    return bits;
}

// A cursor over one statement's text.
class Cursor {
  public:
    explicit Cursor(QString text) : t_(std::move(text)) {}

    void Skip_Blanks() {
        while (i_ < t_.size() && t_[i_].isSpace())
            ++i_;
    }
    bool At_End() {
        Skip_Blanks();
        return i_ >= t_.size();
    }
    // Takes `c` when it comes next.
    bool Take(QChar c) {
        Skip_Blanks();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // A C identifier.
    std::optional<QString> Name() {
        Skip_Blanks();
        const qsizetype b = i_;
        while (i_ < t_.size() && (t_[i_].isLetterOrNumber() || t_[i_] == u'_') && t_[i_].unicode() < 128)
            ++i_;
        if (i_ == b || t_[b].isDigit()) {
            i_ = b;
            return std::nullopt;
        }
        return t_.mid(b, i_ - b);
    }
    // A number as C writes one: sign, digits, fraction, exponent.
    std::optional<double> Number() {
        Skip_Blanks();
        const qsizetype b = i_;
        if (i_ < t_.size() && (t_[i_] == u'+' || t_[i_] == u'-')) ++i_;
        while (i_ < t_.size() &&
               (t_[i_].isDigit() || t_[i_] == u'.' || t_[i_] == u'e' || t_[i_] == u'E' ||
                ((t_[i_] == u'+' || t_[i_] == u'-') && i_ > b && (t_[i_ - 1] == u'e' || t_[i_ - 1] == u'E'))))
            ++i_;
        bool ok = false;
        const double v = t_.mid(b, i_ - b).toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            i_ = b;
            return std::nullopt;
        }
        return v;
    }
    // A whole number from 0 up to 2^32 - 1.
    std::optional<quint32> Unsigned() {
        Skip_Blanks();
        const qsizetype b = i_;
        while (i_ < t_.size() && t_[i_].isDigit())
            ++i_;
        bool ok = false;
        const qulonglong v = t_.mid(b, i_ - b).toULongLong(&ok);
        if (!ok || v > 0xFFFFFFFFull) {
            i_ = b;
            return std::nullopt;
        }
        return static_cast<quint32>(v);
    }
    std::optional<qint64> Whole() {
        Skip_Blanks();
        const qsizetype b = i_;
        if (i_ < t_.size() && (t_[i_] == u'+' || t_[i_] == u'-')) ++i_;
        while (i_ < t_.size() && t_[i_].isDigit())
            ++i_;
        bool ok = false;
        const qlonglong v = t_.mid(b, i_ - b).toLongLong(&ok);
        if (!ok) {
            i_ = b;
            return std::nullopt;
        }
        return v;
    }
    // A text between double quotes; a backslash takes the next character as it is.
    std::optional<QString> Quoted() {
        Skip_Blanks();
        if (i_ >= t_.size() || t_[i_] != u'"') return std::nullopt;
        QString out;
        for (qsizetype j = i_ + 1; j < t_.size(); ++j) {
            if (t_[j] == u'\\' && j + 1 < t_.size()) {
                out += t_[++j];
            } else if (t_[j] == u'"') {
                i_ = j + 1;
                return out;
            } else {
                out += t_[j];
            }
        }
        return std::nullopt;
    }
    // One character that is not a blank.
    std::optional<QChar> Char() {
        Skip_Blanks();
        if (i_ >= t_.size()) return std::nullopt;
        return t_[i_++];
    }

  private:
    QString t_;
    qsizetype i_ = 0;
};

// Where the statement that begins at `from` of `text` ends: just after its ";"
// outside quotes, or -1 when it never ends.
qsizetype Statement_End(const QString& text, qsizetype from) {
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted && c == u'\\') {
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u';') {
            return i + 1;
        }
    }
    return -1;
}

// Statements that end with ";" and may run over several lines; all but CM_,
// VAL_ and BA_ are passed over.
bool Ends_With_Semicolon(const QString& keyword) {
    static const QSet<QString> keywords{
        QStringLiteral("CM_"),          QStringLiteral("VAL_"),
        QStringLiteral("BA_"),          QStringLiteral("BA_DEF_"),
        QStringLiteral("BA_DEF_DEF_"),  QStringLiteral("BA_DEF_REL_"),
        QStringLiteral("BA_REL_"),      QStringLiteral("BA_DEF_SGTYPE_"),
        QStringLiteral("BA_SGTYPE_"),   QStringLiteral("BA_DEF_DEF_REL_"),
        QStringLiteral("VAL_TABLE_"),   QStringLiteral("SIG_VALTYPE_"),
        QStringLiteral("SIG_GROUP_"),   QStringLiteral("EV_"),
        QStringLiteral("ENVVAR_DATA_"), QStringLiteral("SGTYPE_"),
        QStringLiteral("SGTYPE_VAL_"),  QStringLiteral("BO_TX_BU_"),
        QStringLiteral("SG_MUL_VAL_"),  QStringLiteral("SIG_TYPE_REF_"),
        QStringLiteral("CAT_DEF_"),     QStringLiteral("CAT_"),
        QStringLiteral("FILTER"),       QStringLiteral("SIGTYPE_VALTYPE_"),
    };
    return keywords.contains(keyword);
}

// The pseudo-message that DBC editors keep signals in which belong to no
// message; it is no frame of the bus (identifier 0xC0000000). Source: Vector's
// "DBC File Format Documentation" 1.0.5, section 8 (VECTOR__INDEPENDENT_SIG_MSG).
constexpr quint32 Independent_Signals_Id = 0xC0000000u;
// Bit 31 of a message's identifier marks a 29-bit (extended) identifier; the
// identifier is the rest. Source: the same document, section 8.1 (message ID).
constexpr quint32 Extended_Flag = 0x80000000u;

class Parser {
  public:
    Parser(const QString& text, QString file_name) : text_(text), file_(std::move(file_name)) {}

    Result<Dbc_Database> Run() {
        qsizetype at = 0;
        line_ = 1;
        while (at < text_.size()) {
            qsizetype eol = text_.indexOf(u'\n', at);
            if (eol < 0) eol = text_.size();
            const QString line = text_.mid(at, eol - at).trimmed();
            Cursor c(line);
            const std::optional<QString> keyword = c.Name();
            const bool alone = c.At_End();
            if (keyword && !alone && Ends_With_Semicolon(*keyword)) {
                const qsizetype end = Statement_End(text_, at);
                if (end < 0) return Fail(Make_Error(Dbc_Entry::Never_Ends));
                const QString statement = text_.mid(at, end - at);
                if (Status s = Statement(*keyword, statement); !s) return s.Failure();
                line_ += static_cast<int>(statement.count(u'\n'));
                at = end;
                continue;
            }
            if (keyword) {
                if (Status s = Line(*keyword, line); !s) return s.Failure();
            }
            at = eol + 1;
            ++line_;
        }
        return std::move(db_);
    }

  private:
    Error Fail(Error reason) const {
        return Wrap_Error(Dbc_Entry::Line, std::move(reason), file_, QString::number(line_));
    }

    Status Line(const QString& keyword, const QString& line) {
        Cursor c(line);
        (void)c.Name();
        if (keyword == QLatin1String("VERSION")) {
            if (const std::optional<QString> v = c.Quoted()) db_.version = *v;
        } else if (keyword == QLatin1String("BU_")) {
            if (c.Take(u':')) {
                while (const std::optional<QString> n = c.Name())
                    db_.nodes.append(*n);
            }
        } else if (keyword == QLatin1String("BO_")) {
            return Message(c);
        } else if (keyword == QLatin1String("SG_")) {
            return Signal(c);
        } else {
            // Anything else that fits on its line (NS_, BS_, ...) is passed over;
            // after it, signals belong to no message.
            message_ = -1;
            skipping_independent_ = false;
        }
        return {};
    }

    Status Message(Cursor& c) {
        message_ = -1;
        skipping_independent_ = false;
        const std::optional<quint32> raw = c.Unsigned();
        const std::optional<QString> name = c.Name();
        if (!raw || !name || !c.Take(u':')) return Fail(Make_Error(Dbc_Entry::Bad_Message));
        const std::optional<qint64> length = c.Whole();
        const std::optional<QString> sender = c.Name();
        if (!length || !sender || !c.At_End()) return Fail(Make_Error(Dbc_Entry::Bad_Message));
        if (*raw == Independent_Signals_Id) { // its signals are passed over too
            skipping_independent_ = true;
            return {};
        }
        Dbc_Message m;
        m.extended = (*raw & Extended_Flag) != 0;
        m.id = *raw & ~Extended_Flag;
        if (m.id > (m.extended ? 0x1FFFFFFFu : 0x7FFu)) {
            return Fail(Make_Error(Dbc_Entry::Id_Range, QString::number(*raw),
                                   QString::number(m.extended ? 29 : 11)));
        }
        // CAN FD frames hold up to 64 bytes.
        if (*length < 0 || *length > 64)
            return Fail(Make_Error(Dbc_Entry::Message_Length, QString::number(*length)));
        if (db_.Find(m.id, m.extended)) return Fail(Make_Error(Dbc_Entry::Duplicate_Message, *name));
        if (++items_ > Max_Dbc_Items)
            return Fail(Make_Error(Dbc_Entry::Too_Many, QString::number(Max_Dbc_Items)));
        m.name = *name;
        m.length = static_cast<int>(*length);
        m.sender = *sender;
        db_.messages.push_back(std::move(m));
        message_ = static_cast<int>(db_.messages.size()) - 1;
        return {};
    }

    Status Signal(Cursor& c) {
        const std::optional<QString> name = c.Name();
        if (!name) return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        Dbc_Signal s;
        s.name = *name;
        // The multiplexer indicator: "M", "m<n>", or "m<n>M" (a value that is a
        // switch of its own, taken as a value here).
        if (const std::optional<QString> mux = c.Name()) {
            if (*mux == QLatin1String("M")) {
                s.mux = Dbc_Mux::Switch;
            } else if (mux->size() > 1 && mux->front() == u'm') {
                QString digits = mux->mid(1);
                if (digits.endsWith(u'M')) digits.chop(1);
                bool ok = false;
                s.mux_value = digits.toInt(&ok);
                if (!ok || s.mux_value < 0) return Fail(Make_Error(Dbc_Entry::Bad_Signal));
                s.mux = Dbc_Mux::Value;
            } else {
                return Fail(Make_Error(Dbc_Entry::Bad_Signal));
            }
        }
        const bool head = c.Take(u':');
        const std::optional<qint64> start = c.Whole();
        const bool bar = c.Take(u'|');
        const std::optional<qint64> length = c.Whole();
        const bool at = c.Take(u'@');
        const std::optional<QChar> order = c.Char();
        const std::optional<QChar> sign = c.Char();
        if (!head || !start || !bar || !length || !at || !order || !sign ||
            (*order != u'0' && *order != u'1') || (*sign != u'+' && *sign != u'-'))
            return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        std::optional<double> factor, offset, minimum, maximum;
        if (!c.Take(u'(') || !(factor = c.Number()) || !c.Take(u',') || !(offset = c.Number()) ||
            !c.Take(u')') || !c.Take(u'[') || !(minimum = c.Number()) || !c.Take(u'|') ||
            !(maximum = c.Number()) || !c.Take(u']'))
            return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        const std::optional<QString> unit = c.Quoted();
        if (!unit) return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        while (const std::optional<QString> receiver = c.Name()) {
            s.receivers.append(*receiver);
            if (!c.Take(u',')) break;
        }
        if (!c.At_End()) return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        if (message_ < 0) {
            // Signals of the pseudo-message of independent signals are passed over.
            if (skipping_independent_) return {};
            return Fail(Make_Error(Dbc_Entry::Signal_Outside, s.name));
        }
        if (*length < 1 || *length > 64)
            return Fail(Make_Error(Dbc_Entry::Signal_Length, s.name, QString::number(*length)));
        if (*start < 0 || *start > 511) return Fail(Make_Error(Dbc_Entry::Bad_Signal));
        s.start_bit = static_cast<int>(*start);
        s.length = static_cast<int>(*length);
        s.order = *order == u'1' ? Dbc_Byte_Order::Intel : Dbc_Byte_Order::Motorola;
        s.is_signed = *sign == u'-';
        s.factor = *factor;
        s.offset = *offset;
        s.minimum = *minimum;
        s.maximum = *maximum;
        s.unit = *unit;
        Dbc_Message& m = db_.messages[static_cast<std::size_t>(message_)];
        const std::vector<Frame_Bit> bits = Frame_Bits(s);
        const auto [low, high] = std::minmax_element(bits.begin(), bits.end());
        if (*low < 0 || *high >= m.length * 8)
            return Fail(Make_Error(Dbc_Entry::Signal_Too_Long, s.name, QString::number(m.length)));
        if (++items_ > Max_Dbc_Items)
            return Fail(Make_Error(Dbc_Entry::Too_Many, QString::number(Max_Dbc_Items)));
        m.signal_list.push_back(std::move(s));
        return {};
    }

    Dbc_Message* Message_By_Raw(quint32 raw) {
        const bool extended = (raw & Extended_Flag) != 0;
        const quint32 id = raw & ~Extended_Flag;
        for (Dbc_Message& m : db_.messages)
            if (m.id == id && m.extended == extended) return &m;
        return nullptr;
    }
    Dbc_Signal* Signal_Of(Dbc_Message* m, const QString& name) {
        if (!m) return nullptr;
        for (Dbc_Signal& s : m->signal_list)
            if (s.name == name) return &s;
        return nullptr;
    }

    // A statement that ends with ";". Comments, value tables and attributes of
    // messages or signals the file does not define are passed over.
    Status Statement(const QString& keyword, const QString& statement) {
        message_ = -1;
        skipping_independent_ = false;
        Cursor c(statement);
        (void)c.Name();
        const Error bad = Make_Error(Dbc_Entry::Bad_Statement, keyword);
        if (keyword == QLatin1String("CM_")) {
            if (c.Quoted()) return {}; // the database's own comment
            const std::optional<QString> object = c.Name();
            if (!object) return Fail(bad);
            if (*object == QLatin1String("BO_") || *object == QLatin1String("SG_")) {
                const std::optional<quint32> raw = c.Unsigned();
                const std::optional<QString> signal =
                    *object == QLatin1String("SG_") ? c.Name() : std::optional<QString>(QString());
                const std::optional<QString> text = c.Quoted();
                if (!raw || !signal || !text || !c.Take(u';') || !c.At_End()) return Fail(bad);
                Dbc_Message* m = Message_By_Raw(*raw);
                if (signal->isEmpty()) {
                    if (m) m->comment = *text;
                } else if (Dbc_Signal* s = Signal_Of(m, *signal)) {
                    s->comment = *text;
                }
            }
            return {};
        }
        if (keyword == QLatin1String("VAL_")) {
            const std::optional<quint32> raw = c.Unsigned();
            if (!raw) return {}; // a value table of an environment variable
            const std::optional<QString> signal = c.Name();
            if (!signal) return Fail(bad);
            std::vector<std::pair<qint64, QString>> values;
            while (!c.Take(u';')) {
                const std::optional<double> value = c.Number();
                const std::optional<QString> text = c.Quoted();
                if (!value || !text || std::abs(*value) > 9.2e18) return Fail(bad);
                values.emplace_back(static_cast<qint64>(*value), *text);
            }
            if (!c.At_End()) return Fail(bad);
            if (Dbc_Signal* s = Signal_Of(Message_By_Raw(*raw), *signal)) s->values = std::move(values);
            return {};
        }
        if (keyword == QLatin1String("BA_")) {
            const std::optional<QString> attribute = c.Quoted();
            if (!attribute) return Fail(bad);
            if (*attribute != QLatin1String("GenMsgCycleTime")) return {};
            const std::optional<QString> object = c.Name();
            if (!object || *object != QLatin1String("BO_")) return {};
            const std::optional<quint32> raw = c.Unsigned();
            const std::optional<double> value = c.Number();
            if (!raw || !value || !c.Take(u';') || *value < 0 || *value > 1e12) return Fail(bad);
            if (Dbc_Message* m = Message_By_Raw(*raw)) m->cycle_time_ms = static_cast<qint64>(*value);
            return {};
        }
        return {};
    }

    const QString& text_;
    QString file_;
    Dbc_Database db_;
    int line_ = 1;
    int message_ = -1; // the message that SG_ lines add to
    bool skipping_independent_ = false;
    int items_ = 0;
};

} // namespace

const Dbc_Message* Dbc_Database::Find(quint32 id, bool extended) const {
    for (const Dbc_Message& m : messages)
        if (m.id == id && m.extended == extended) return &m;
    return nullptr;
}

Result<Dbc_Database> Parse_Dbc(const QByteArray& text, const QString& file_name) {
    const QString decoded = Decode_Unmarked_Text(text);
    return Parser(decoded, file_name).Run();
}

Result<Dbc_Database> Read_Dbc_File(const QString& path) {
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Dbc_Bytes);
    if (!bytes) return bytes.Failure();
    return Parse_Dbc(bytes.Value(), path);
}

QString Dbc_Id_Text(quint32 id, bool extended) {
    return QStringLiteral("0x") + QString::number(id, 16).toUpper().rightJustified(extended ? 8 : 3, u'0');
}

std::vector<Dbc_Byte_Bits> Signal_Bytes(const Dbc_Signal& signal) {
    const std::vector<Frame_Bit> bits = Frame_Bits(signal);
    std::vector<Dbc_Byte_Bits> out;
    for (int i = 0; i < static_cast<int>(bits.size()); ++i) {
        const int byte = bits[static_cast<std::size_t>(i)] / 8;
        const int bit = bits[static_cast<std::size_t>(i)] % 8;
        auto it =
            std::find_if(out.begin(), out.end(), [byte](const Dbc_Byte_Bits& b) { return b.byte == byte; });
        if (it == out.end()) {
            out.push_back({byte, bit, bit, i, i});
        } else {
            it->first_bit = std::min(it->first_bit, bit);
            it->last_bit = std::max(it->last_bit, bit);
            it->signal_low = std::min(it->signal_low, i);
            it->signal_high = std::max(it->signal_high, i);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Dbc_Byte_Bits& a, const Dbc_Byte_Bits& b) { return a.byte < b.byte; });
    return out;
}

int Signal_Last_Byte(const Dbc_Signal& signal) {
    const std::vector<Frame_Bit> bits = Frame_Bits(signal);
    return bits.empty() ? 0 : *std::max_element(bits.begin(), bits.end()) / 8;
}

namespace {

Result<quint64> Raw_Bits(const Dbc_Signal& signal, const QByteArray& frame) {
    const std::vector<Frame_Bit> bits = Frame_Bits(signal);
    quint64 raw = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const int byte = bits[i] / 8;
        if (bits[i] < 0 || byte >= frame.size()) {
            return Make_Error(Dbc_Entry::Frame_Too_Short, QString::number(frame.size()), signal.name,
                              QString::number(Signal_Last_Byte(signal) + 1));
        }
        if ((static_cast<quint8>(frame[byte]) >> (bits[i] % 8)) & 1u) raw |= quint64{1} << i;
    }
    return raw;
}

} // namespace

Result<qint64> Decode_Raw(const Dbc_Signal& signal, const QByteArray& frame) {
    const Result<quint64> bits = Raw_Bits(signal, frame);
    if (!bits) return bits.Failure();
    quint64 raw = bits.Value();
    // Two's complement: the value's top bit set makes it negative.
    if (signal.is_signed && signal.length < 64 && ((raw >> (signal.length - 1)) & 1u))
        raw |= ~quint64{0} << signal.length;
    return static_cast<qint64>(raw);
}

Result<double> Decode_Physical(const Dbc_Signal& signal, const QByteArray& frame) {
    const Result<quint64> bits = Raw_Bits(signal, frame);
    if (!bits) return bits.Failure();
    double raw = 0;
    if (signal.is_signed) {
        const Result<qint64> value = Decode_Raw(signal, frame);
        raw = static_cast<double>(value.Value());
    } else {
        raw = static_cast<double>(bits.Value());
    }
    return raw * signal.factor + signal.offset;
}

} // namespace sw
