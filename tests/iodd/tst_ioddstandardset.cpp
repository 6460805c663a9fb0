#include "iodd/iodevicet.h"
#include "iodd/standarddefinitionset.h"
#include "ioddtestsupport.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

using namespace IoddTest;

namespace {

// What one document on the built-in set answers.
struct Answers
{
    const StandardDefinitionSet *set = nullptr;
    QString reset;
    QString unit;
    QString deviceText;
    int variables = 0;
};

Answers answersIn(const QString &language)
{
    std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
    document->language = language;
    document->loadDocument(dataPath("device.xml"), IODeviceT::DeviceIodd);
    return {document->standardSet(), document->translate("STD_TN_SystemCommand_DeviceReset"),
            document->translateUnit("1001"), document->translate("TI_ModeName"),
            document->getVariables().size()};
}

} // namespace

// The built-in set is read by whichever thread comes first, while others wait for it or read
// a language of their own: every document still gets the same answers as on its own.
class TestIoddStandardSet : public QObject
{
    Q_OBJECT

private slots:
    void firstUseFromManyThreads()
    {
        if (!QFile::exists(IODeviceT::resourcePath(IODeviceT::StandardDefinitions))) {
            QSKIP("the built-in standard definitions are not part of this build");
        }
        const QStringList languages{"de", "fr", "en"};
        constexpr int threadCount = 9;
        QSemaphore start;
        QVector<Answers> answers(threadCount);
        QList<QThread *> threads;
        for (int i = 0; i < threadCount; ++i) {
            const QString language = languages.at(i % languages.size());
            threads << QThread::create([&start, &answers, i, language] {
                start.acquire();
                answers[i] = answersIn(language);
            });
            threads.last()->start();
        }
        start.release(threadCount);
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(60000));
            delete thread;
        }

        for (int i = 0; i < threadCount; ++i) {
            const Answers alone = answersIn(languages.at(i % languages.size()));
            QVERIFY(answers.at(i).set);
            QCOMPARE(answers.at(i).set, alone.set);
            QCOMPARE(answers.at(i).reset, alone.reset);
            QCOMPARE(answers.at(i).unit, QString("°C"));
            QCOMPARE(answers.at(i).deviceText, alone.deviceText);
            QCOMPARE(answers.at(i).variables, alone.variables);
        }
        QVERIFY(answers.at(0).reset != answers.at(1).reset);
        QVERIFY(answers.at(1).reset != answers.at(2).reset);
        // Each language's texts were read once.
        QCOMPARE(answers.at(0).set->definitionTexts().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestIoddStandardSet)
#include "tst_ioddstandardset.moc"
