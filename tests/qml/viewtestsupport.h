#pragma once

#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

// Settings for a test run of the program, written before its start: English, this IODD
// folder, the Material style.
inline void prepareProgram(const Application &app, const QString &ioddFolder)
{
    QSettings store(QSettings::UserScope, app.organizationName(), app.applicationName());
    store.setValue("app/language", "en");
    store.setValue("iodd/searchPath", ioddFolder);
    store.sync();
    QQuickStyle::setStyle("Material");
}

// Qt's file dialog that a QML FileDialog shows, a window of its own, once it is shown.
inline QFileDialog *visibleFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *fileDialog = qobject_cast<QFileDialog *>(widget);
        if (fileDialog && fileDialog->isVisible()) {
            return fileDialog;
        }
    }
    return nullptr;
}

// Finding and driving the items of the real main window.
class MainWindowDriver
{
public:
    explicit MainWindowDriver(Application *app)
        : m_app(app)
    {
    }

    // Builds the program's UI and shows its window at a size that holds every page. A test
    // calls it from initTestCase and stops when it failed.
    void openMainWindow()
    {
        m_app->initialize();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->resize(1400, 900);
        QTRY_COMPARE(window()->width(), 1400);
    }

    // Closes the IODD dialog that opened by itself over an empty IODD folder; its modal overlay
    // would take the first clicks while it closes.
    void closeIoddDialog()
    {
        QMetaObject::invokeMethod(find("ioddDialog"), "close");
        QTRY_VERIFY(!find("ioddDialog")->property("visible").toBool());
    }

    QQuickWindow *window() const
    {
        const QList<QObject *> roots = m_app->getEngine()->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    }

    QObject *find(const QString &objectName, QObject *under = nullptr) const
    {
        QObject *object = (under ? under : window())->findChild<QObject *>(objectName);
        if (!object) {
            if (auto *item = qobject_cast<QQuickItem *>(under)) {
                const QList<QQuickItem *> found = descendants(item, objectName);
                object = found.isEmpty() ? nullptr : found.first();
            }
        }
        return object;
    }

    QQuickItem *item(const QString &objectName, QObject *under = nullptr) const
    {
        return qobject_cast<QQuickItem *>(find(objectName, under));
    }

    // Every item below an item in the visual tree (the rows of a list view are not its
    // QObject children), with this object name when one is given, depth first.
    static QList<QQuickItem *> descendants(QQuickItem *under, const QString &objectName = {})
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : under->childItems()) {
            if (objectName.isEmpty() || child->objectName() == objectName) {
                found << child;
            }
            found << descendants(child, objectName);
        }
        return found;
    }

    // The visible items with this object name below an item.
    static QList<QQuickItem *> visibleDescendants(QQuickItem *under, const QString &objectName)
    {
        QList<QQuickItem *> shown;
        for (QQuickItem *item : descendants(under, objectName)) {
            if (item->isVisible()) {
                shown << item;
            }
        }
        return shown;
    }

    // The visible notes of a list's entries with their texts that are drawn over another
    // visible text of the list, each as "note | other"; empty when every note has its own line.
    static QStringList notesOverOtherTexts(QQuickItem *list)
    {
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QStringList overlaps;
        for (QQuickItem *note : visibleDescendants(list, QStringLiteral("entryNote"))) {
            const QString noteText = note->property("text").toString();
            if (noteText.isEmpty()) {
                continue;
            }
            const QRectF noteRect = sceneRect(note);
            for (QQuickItem *other : descendants(list)) {
                const QString otherText = other->property("text").toString();
                if (other == note || !other->inherits("QQuickText") || !other->isVisible() ||
                    otherText.isEmpty()) {
                    continue;
                }
                const QRectF common = noteRect.intersected(sceneRect(other));
                if (common.width() > 1 && common.height() > 1) {
                    overlaps << noteText + " | " + otherText;
                }
            }
        }
        return overlaps;
    }

    // The entry component of the first visible row of a list whose entry has this text id.
    static QQuickItem *rowWithText(QQuickItem *list, const QString &textId)
    {
        for (QQuickItem *row : descendants(list)) {
            QObject *entry = row->property("entry").value<QObject *>();
            if (entry && row->property("textRevision").isValid() &&
                entry->property("textId").toString() == textId && row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    }

    // Scrolls a list so that one of its rows stands near its top.
    static void scrollTo(QQuickItem *list, QQuickItem *row)
    {
        const QPointF inList = row->mapToItem(list, QPointF(0, 0));
        const qreal contentY = list->property("contentY").toReal();
        list->setProperty("contentY", qMax(0.0, contentY + inList.y() - 40));
        QTest::qWait(100);
    }

    // The rows of the device list, and the first whose sensor has this name.
    QList<QQuickItem *> deviceRows() const
    {
        return descendants(item(QStringLiteral("devicesList")), QStringLiteral("deviceRow"));
    }
    QQuickItem *deviceRowNamed(const QString &name) const
    {
        for (QQuickItem *row : deviceRows()) {
            QQuickItem *label = item(QStringLiteral("deviceName"), row);
            if (label && label->isVisible() && label->property("text").toString() == name) {
                return row;
            }
        }
        return nullptr;
    }

    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QQuickItem *item) const
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
    }

    bool saveScreenshot(const QString &name) const
    {
        QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
        QTest::qWait(300);
        const QImage image = window()->grabWindow();
        return !image.isNull() &&
               image.save(QStringLiteral(PARVELLA_SCREENSHOT_DIR "/") + name + ".png");
    }

private:
    Application *m_app;
};
