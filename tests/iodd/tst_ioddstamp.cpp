/*
 * Compares the checksum stamp that IoddStamp finds in a device description with a second
 * computation written for these tests. The corpus tests read the XML files below a shared folder,
 * compare both results and then alter the bytes to see the state change. The document rows need no
 * such folder: stamped() builds small texts with a matching sum, some are altered afterwards, and
 * each row names the state expected. Both kinds rest on bitwiseCrc32(), which is therefore checked
 * against a known value itself.
 */
#include "iodd/ioddstamp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

namespace {

const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

// The CRC-32 of the zip format bit by bit, apart from zlib's table-driven one.
quint32 bitwiseCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a byte such as 0xC3 would be sign-extended where char is signed and
        // would flip the upper 24 bits of crc as well.
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is a mask, all ones when the low bit is set and zero when not. The
            // constant is thus applied only when a one is shifted out, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The stamp of a UTF-8 file worked out another way: the last Stamp's crc found by a regular
// expression, taken out, and the sum compared as it is and with the line ends made CRLF or LF.
struct Independent
{
    QString state = QStringLiteral("none");
    quint32 stored = 0;
    quint32 computed = 0;
};

Independent independentStamp(const QByteArray &bytes)
{
    Independent result;
    // Latin-1 keeps one character per byte, so positions are byte offsets.
    const QString text = QString::fromLatin1(bytes);
    // The \s after Stamp keeps out longer names such as <Stamped, and [^>]* keeps the match inside
    // one tag. Group 1 is the value without its quotes; only double quotes are recognised.
    static const QRegularExpression crc(
        QStringLiteral("<Stamp\\s[^>]*?\\bcrc\\s*=\\s*\"([^\"]*)\""));
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = crc.globalMatch(text); it.hasNext();) {
        last = it.next();
    }
    if (!last.hasMatch()) {
        return result;
    }
    // Only the value goes and the quotes stay: crc="123" becomes crc="". stamped() sums its
    // documents in the same form.
    const QByteArray emptied = bytes.left(last.capturedStart(1)) + bytes.mid(last.capturedEnd(1));
    result.stored = last.captured(1).toUInt();
    result.computed = bitwiseCrc32(emptied);
    QByteArray lf = emptied;
    lf.replace("\r\n", "\n");
    // Starts from the LF form, because replacing \n in bytes that already have CRLF would give
    // \r\r\n.
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    if (result.computed == result.stored) {
        result.state = QStringLiteral("intact");
    } else if (bitwiseCrc32(crlf) == result.stored || bitwiseCrc32(lf) == result.stored) {
        result.state = QStringLiteral("line-ends-changed");
    } else {
        result.state = QStringLiteral("modified");
    }
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList corpusFiles()
{
    QStringList files;
    QDirIterator it(corpus, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    // QDirIterator promises no order; sorting keeps the log comparable between runs.
    files.sort();
    return files;
}

// A document in an encoding, stamped with the sum of its bytes as written: "@" stands where
// the value goes.
QByteArray stamped(const QString &text, const char *codec)
{
    QTextCodec *encoder = QTextCodec::codecForName(codec);
    // The sum is taken over the encoded bytes with the value still empty, then put in by encoding
    // the text again. Each "@" is replaced, so a text may contain it only where the value goes.
    const QByteArray empty = encoder->fromUnicode(QString(text).replace('@', QString()));
    const QString sum = QString::number(bitwiseCrc32(empty));
    return encoder->fromUnicode(QString(text).replace('@', sum));
}

QByteArray withLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

} // namespace

class TestIoddStamp : public QObject
{
    Q_OBJECT

private slots:
    // Later tests take their expected values from bitwiseCrc32(), so it is held against a fixed
    // value first, and IoddStamp::crc32() against the same one.
    void theTestsOwnSumIsTheZipCrc()
    {
        // The check value of CRC-32 as the zip format defines it.
        QCOMPARE(bitwiseCrc32("123456789"), 0xCBF43926u);
        QCOMPARE(IoddStamp::crc32("123456789"), 0xCBF43926u);
    }

    // Every XML file of the corpus: the four states counted, each file as the independent
    // computation has it.
    void theCorpusAgreesWithAnIndependentComputation()
    {
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("no IODD corpus beside the project");
        }
        QMap<QString, int> table{
            {"intact", 0}, {"line-ends-changed", 0}, {"modified", 0}, {"none", 0}};
        for (const QString &path : corpusFiles()) {
            const IoddStamp stamp = IoddStamp::checkFile(path);
            const Independent expected = independentStamp(readFile(path));
            const QString name = QDir(corpus).relativeFilePath(path);
            QVERIFY2(stamp.getStateName() == expected.state,
                     qPrintable(name + ": " + stamp.getStateName() + " against " + expected.state));
            if (expected.state != QLatin1String("none")) {
                QCOMPARE(stamp.getStoredCrc(), expected.stored);
                QCOMPARE(stamp.getComputedCrc(), expected.computed);
                QVERIFY2(stamp.getCheckerName().startsWith("IODD-Checker"), qPrintable(name));
                QVERIFY2(!stamp.getCheckerVersion().isEmpty(), qPrintable(name));
            }
            ++table[stamp.getStateName()];
            // A negative width pads on the right: "line-ends-changed" has 17 characters, so 18
            // leaves one blank after the longest state.
            qInfo().noquote() << QStringLiteral("%1 %2 stored %3 computed %4 checker %5")
                                     .arg(stamp.getStateName(), -18)
                                     .arg(name)
                                     .arg(stamp.getStoredCrc())
                                     .arg(stamp.getComputedCrc())
                                     .arg(stamp.getCheckerVersion());
        }
        qInfo().noquote() << "| stamp | files |";
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            qInfo().noquote() << "|" << it.key() << "|" << it.value() << "|";
        }
        // The corpus has files of the first three kinds.
        QVERIFY(table.value("intact") > 0);
        QVERIFY(table.value("line-ends-changed") > 0);
        QVERIFY(table.value("modified") > 0);
    }

    // One byte changed anywhere in the content makes every file with a stamp modified; only
    // line ends changed keep it unchanged in content.
    void oneEditedByteIsModified()
    {
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("no IODD corpus beside the project");
        }
        // Counts the files really tried, so that a corpus whose files are all passed over by the
        // loop cannot succeed.
        int checked = 0;
        for (const QString &path : corpusFiles()) {
            const QByteArray bytes = readFile(path);
            const IoddStamp::State state = IoddStamp::check(bytes).getState();
            if (state != IoddStamp::State::Intact && state != IoddStamp::State::LineEndsChanged) {
                continue;
            }
            // The first letter from the middle on, in the other case.
            int at = bytes.size() / 2;
            // The bound ends the search at the end of the file, and the check after the loop then
            // fails the test.
            while (at < bytes.size() && !QChar::isLetter(uchar(bytes.at(at)))) {
                ++at;
            }
            QVERIFY(at < bytes.size());
            QByteArray edited = bytes;
            // 0x20 is the bit between the cases in ASCII: 'a' 0x61 becomes 'A' 0x41. The length
            // stays the same, so one byte is all that differs.
            edited[at] = char(edited.at(at) ^ 0x20);
            QVERIFY2(IoddStamp::check(edited).getState() == IoddStamp::State::Modified,
                     qPrintable(path));

            // Converting swaps the two states. An intact CRLF file turned into LF no longer
            // matches as it stands but does with its line ends restored, while a file already
            // changed gets its released form back.
            QByteArray converted = bytes;
            if (converted.contains("\r\n")) {
                converted.replace("\r\n", "\n");
            } else {
                converted.replace("\n", "\r\n");
            }
            const IoddStamp::State again = IoddStamp::check(converted).getState();
            // A file released with one kind of line ends and converted to the other.
            QVERIFY2(again == (state == IoddStamp::State::Intact ? IoddStamp::State::LineEndsChanged
                                                                 : IoddStamp::State::Intact),
                     qPrintable(path));
            ++checked;
        }
        QVERIFY(checked > 20);
    }

    void documents_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("checkerName");

        // %1 takes the encoding name and "@" the sum. The Stamp in the comment comes first and
        // must be ignored, and the characters outside ASCII make the bytes differ between
        // encodings.
        const QString document = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<IODevice>\r\n"
            "  <!-- <Stamp crc=\"1\"> in a comment before the real one -->\r\n"
            "  <Text value=\"Grad \u00b0C, \u4e2d\u6587\"/>\r\n"
            "  <Stamp crc=\"@\"><Checker name=\"IODD-Checker V1.1.4\" version=\"V1.1.4.0\"/>"
            "</Stamp>\r\n</IODevice>\r\n");
        const QByteArray utf8 = stamped(document.arg("UTF-8"), "UTF-8");
        QTest::newRow("UTF-8") << utf8 << "intact"
                               << "IODD-Checker V1.1.4";
        QTest::newRow("UTF-8, line ends made LF") << withLf(utf8) << "line-ends-changed"
                                                  << "IODD-Checker V1.1.4";
        QTest::newRow("UTF-8 with a byte order mark")
            << stamped(QChar(0xFEFF) + document.arg("UTF-8"), "UTF-8") << "intact"
            << "IODD-Checker V1.1.4";
        // The line ends are changed before stamping here, so the sum belongs to the LF form.
        // withLf(utf8) above changes them after stamping.
        QByteArray lfReleased =
            stamped(QString(document).replace("\r\n", "\n").arg("UTF-8"), "UTF-8");
        QTest::newRow("released with LF, made CRLF")
            << lfReleased.replace("\n", "\r\n") << "line-ends-changed"
            << "IODD-Checker V1.1.4";
        QByteArray edited = utf8;
        edited.replace("Grad", "Grat");
        QTest::newRow("one letter edited") << edited << "modified"
                                           << "IODD-Checker V1.1.4";
        QTest::newRow("UTF-16 little-endian")
            << stamped(QChar(0xFEFF) + document.arg("UTF-16"), "UTF-16LE") << "intact"
            << "IODD-Checker V1.1.4";
        QTest::newRow("UTF-16 big-endian")
            << stamped(QChar(0xFEFF) + document.arg("UTF-16"), "UTF-16BE") << "intact"
            << "IODD-Checker V1.1.4";
        // In UTF-16 a line end is not the byte pair \r\n, so the bytes are decoded, changed as
        // text and encoded again.
        QTest::newRow("UTF-16 without byte order mark, line ends made LF")
            << QTextCodec::codecForName("UTF-16LE")
                   ->fromUnicode(QTextCodec::codecForName("UTF-16LE")
                                     ->toUnicode(stamped(document.arg("UTF-16"), "UTF-16LE"))
                                     .replace("\r\n", "\n"))
            << "line-ends-changed"
            << "IODD-Checker V1.1.4";
        QTest::newRow("single quotes, blanks, crc not first")
            << stamped("<IODevice><Stamp other='2' crc = '@' ><Checker name='A &amp; B' "
                       "version='1'/></Stamp></IODevice>",
                       "UTF-8")
            << "intact"
            << "A & B";
        QTest::newRow("no stamp") << QByteArray("<IODevice><DocumentInfo/></IODevice>") << "none"
                                  << "";
        QTest::newRow("a stamp without crc")
            << QByteArray("<IODevice><Stamp><Checker name=\"x\" version=\"1\"/></Stamp></IODevice>")
            << "none"
            << "";
        QTest::newRow("a longer element name")
            << QByteArray("<IODevice><Stamped crc=\"1\"/></IODevice>") << "none"
            << "";
        // A crc that is present but unusable counts as modified, not as no stamp. The next row
        // does the same with a number above 4294967295, the largest that fits 32 bits.
        QTest::newRow("a crc that is no number")
            << QByteArray("<IODevice><Stamp crc=\"abc\"/></IODevice>") << "modified"
            << "";
        QTest::newRow("a crc beyond 32 bits")
            << QByteArray("<IODevice><Stamp crc=\"99999999999\"/></IODevice>") << "modified"
            << "";
        QTest::newRow("empty file") << QByteArray() << "none"
                                    << "";
    }

    void documents()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, state);
        QFETCH(QString, checkerName);
        const IoddStamp stamp = IoddStamp::check(bytes);
        QCOMPARE(stamp.getStateName(), state);
        QCOMPARE(stamp.getCheckerName(), checkerName);
        QCOMPARE(stamp.hasComputedCrc(), state != QLatin1String("none"));
        // Three rows are "modified", but only the edited one stores a usable number; the other two
        // are told apart by "abc" and "9999" in their bytes. A new row with an unusable crc needs
        // this condition extended.
        QCOMPARE(stamp.hasStoredCrc(), state == QLatin1String("intact") ||
                                           state == QLatin1String("line-ends-changed") ||
                                           (state == QLatin1String("modified") &&
                                            !bytes.contains("abc") && !bytes.contains("9999")));
    }

    // The state is the same as for a file without a stamp; getReadError() is what tells the two
    // apart.
    void anUnreadableFileHasNoStamp()
    {
        const IoddStamp stamp = IoddStamp::checkFile(QStringLiteral("/nonexistent/iodd.xml"));
        QCOMPARE(stamp.getState(), IoddStamp::State::None);
        QVERIFY(!stamp.getReadError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIoddStamp)
#include "tst_ioddstamp.moc"
