#include "communication/communicationlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestCommunicationListModel : public QObject
{
    Q_OBJECT

private slots:
    void freshModelIsEmptyAndClearResets();
    void rows_data();
    void rows();
    void outOfRangeIsInvalid();
    void theOldestGoBeyondTheLimitAndTheTextHasEveryRow();
};

void TestCommunicationListModel::freshModelIsEmptyAndClearResets()
{
    CommunicationListModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.rowCount(), 0);
    model.clear();
    QCOMPARE(reset.count(), 1);

    model.addEntry(2, 0, CommunicationEntry::Local, CommunicationEntry::Write, "\x41");
    model.addEntry(2, 0, CommunicationEntry::Remote, CommunicationEntry::Read);
    QCOMPARE(model.rowCount(), 2);
    model.clear();
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), 0);
}

void TestCommunicationListModel::rows_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("originText");
    QTest::addColumn<QString>("commandText");

    QTest::newRow("local write") << 0 << 1 << QByteArray::fromHex("0a0b0c") << "local"
                                 << "write";
    QTest::newRow("remote read") << 1 << 0 << QByteArray() << "remote"
                                 << "read";
    QTest::newRow("unknown origin") << 7 << 0 << QByteArray("x") << "undefined"
                                    << "read";
    QTest::newRow("unknown command") << 1 << 9 << QByteArray("xy") << "remote"
                                     << "undefined";
}

void TestCommunicationListModel::rows()
{
    QFETCH(int, origin);
    QFETCH(int, command);
    QFETCH(QByteArray, message);
    QFETCH(QString, originText);
    QFETCH(QString, commandText);

    CommunicationListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addEntry(1, 1, CommunicationEntry::Local, CommunicationEntry::Read, "first");
    model.addEntry(24, 3, static_cast<CommunicationEntry::Origin>(origin),
                   static_cast<CommunicationEntry::Command>(command), message);

    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    const QModelIndex row = model.index(1);
    QCOMPARE(model.data(row, 0).toString(), commandText);
    QCOMPARE(model.data(row, 1).toByteArray(), message);
    QCOMPARE(model.data(row, 2).toString(), originText);
    QCOMPARE(model.data(row, 3).toUInt(), 24u);
    QCOMPARE(model.data(row, 4).toUInt(), 3u);
    QCOMPARE(model.data(row, 5).toUInt(), uint(message.size()));

    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.size(), 9);
    QCOMPARE(roles.value(0), QByteArray("command"));
    QCOMPARE(roles.value(3), QByteArray("ioLinkIndex"));
    QCOMPARE(roles.value(4), QByteArray("ioLinkSubIndex"));
    QCOMPARE(roles.value(5), QByteArray("payloadLength"));
    QCOMPARE(model.data(row, CommunicationListModel::MessageTextRole).toString(),
             QString::fromLatin1(message.toHex(' ').toUpper()));
    QVERIFY(model.data(row, CommunicationListModel::TimeRole).toDateTime().isValid());
}

void TestCommunicationListModel::outOfRangeIsInvalid()
{
    CommunicationListModel model;
    model.addEntry(1, 0, CommunicationEntry::Local, CommunicationEntry::Read, "a");
    QVERIFY(model.data(model.index(0), 0).isValid());
    QVERIFY(!model.data(model.index(0), 9).isValid());
    QVERIFY(!model.data(model.index(0), Qt::UserRole).isValid());
    QVERIFY(!model.data(model.index(1), 0).isValid());
    QVERIFY(!model.data(QModelIndex(), 0).isValid());
}

void TestCommunicationListModel::theOldestGoBeyondTheLimitAndTheTextHasEveryRow()
{
    CommunicationListModel model;
    for (int i = 0; i < CommunicationListModel::MaxEntries + 2; ++i) {
        model.addEntry(i, 0, CommunicationEntry::Local, CommunicationEntry::Read);
    }
    QCOMPARE(model.rowCount(), CommunicationListModel::MaxEntries);
    QCOMPARE(model.data(model.index(0), CommunicationListModel::IndexRole).toUInt(), 2u);

    model.clear();
    CommunicationEntry failed;
    failed.origin = CommunicationEntry::Remote;
    failed.index = 24;
    failed.subIndex = 3;
    failed.errorText = "refused";
    model.addLogged(failed);
    model.addEntry(2, 0, CommunicationEntry::Local, CommunicationEntry::Write, "\x82");
    const QStringList lines = model.toText().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).endsWith("\tremote\tread\t24\t3\t\trefused"), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).endsWith("\tlocal\twrite\t2\t0\t82\t"), qPrintable(lines.at(1)));
}

QTEST_GUILESS_MAIN(TestCommunicationListModel)
#include "tst_communicationlistmodel.moc"
