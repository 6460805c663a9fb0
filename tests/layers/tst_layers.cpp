// The rooms form one stack: a file may include headers of its own room and of the rooms below
// it, never of a room above. The build links each room only to the rooms below it; this check
// catches an upward include that would otherwise compile through the shared include path.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every include of a room above the including file's own, as "file: included header".
QStringList upwardIncludes(const QString &root, const QStringList &rooms)
{
    static const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s+"([^/"]+)/([^"]+)")re"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (int level = 0; level < rooms.size(); ++level) {
        const QString room = rooms.at(level);
        QDirIterator files(root + '/' + room, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": cannot be read");
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = include.globalMatch(text);
            while (matches.hasNext()) {
                const auto match = matches.next();
                if (rooms.indexOf(match.captured(1)) > level) {
                    found << QDir(root).relativeFilePath(path) + QStringLiteral(": ") +
                                 match.captured(1) + '/' + match.captured(2);
                }
            }
        }
    }
    return found;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void theCheckFindsAPlantedUpwardInclude()
    {
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        const QStringList rooms{"low", "middle", "top"};
        QVERIFY(writeFile(tree.filePath("low/a.h"), "#pragma once\n#include <QString>\n"));
        QVERIFY(writeFile(tree.filePath("middle/b.h"), "#include \"low/a.h\"\n"));
        QVERIFY(
            writeFile(tree.filePath("top/c.cpp"),
                      "#include \"middle/b.h\"\n#include \"low/a.h\"\n#include \"other/x.h\"\n"));
        QCOMPARE(upwardIncludes(tree.path(), rooms), QStringList());

        QVERIFY(writeFile(tree.filePath("low/sub/d.cpp"),
                          "#include \"low/a.h\"\n  #  include \"top/c.h\"\n"));
        QVERIFY(writeFile(tree.filePath("middle/e.cpp"), "#include \"middle/b.h\"\n"));
        QCOMPARE(upwardIncludes(tree.path(), rooms), QStringList{"low/sub/d.cpp: top/c.h"});
    }

    void noRoomIncludesARoomAboveIt()
    {
        const QStringList rooms = QStringLiteral(PARVELLA_ROOM_STACK).split(',');
        QVERIFY(rooms.size() > 5);
        for (const QString &room : rooms) {
            QVERIFY2(QFileInfo(QStringLiteral(PARVELLA_SOURCE_DIR "/") + room).isDir(),
                     qPrintable(room));
        }
        const QStringList upward = upwardIncludes(QStringLiteral(PARVELLA_SOURCE_DIR), rooms);
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
