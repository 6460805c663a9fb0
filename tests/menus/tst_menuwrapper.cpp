#include "menufixture.h"

#include "menus/menuentry.h"
#include "menus/menuentrylistmodel.h"
#include "menus/menuentryundefined.h"
#include "menus/menuwrapper.h"

#include <QSignalSpy>
#include <QtTest>

// A menu's entries in document order, as list models for the views.
class TestMenuWrapper : public QObject
{
    Q_OBJECT

private slots:
    void referencesStayInterleaved();
    void onlyTheEntryRoleGivesData();
    void emptyMenuHasNoModels();
    void entryByTextId();
    void addEntryLeavesOutEntriesWithoutId();
    void deletedEntriesLeaveTheModels();
    void entriesOfAnyParentLeaveTheModel();
};

namespace {

QStringList describe(const QList<MenuEntry *> &entries)
{
    QStringList lines;
    for (const MenuEntry *entry : entries) {
        lines << QStringLiteral("%1 %2:%3")
                     .arg(QString::fromLatin1(entry->metaObject()->className()), entry->getId())
                     .arg(entry->getSubindex());
    }
    return lines;
}

QList<MenuEntry *> rowsOf(const MenuEntryListModel *model)
{
    QList<MenuEntry *> entries;
    for (int row = 0; row < model->rowCount(); ++row) {
        entries
            << model->data(model->index(row), MenuEntryListModel::EntryRole).value<MenuEntry *>();
    }
    return entries;
}

} // namespace

void TestMenuWrapper::referencesStayInterleaved()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Main"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    const QStringList expected{"MenuEntryNumberEdit V_Count:0",
                               "MenuEntrySubMenu M_Sub:0",
                               "MenuEntrySlider V_Setup:2",
                               "MenuEntryNumberEdit V_Pair:1",
                               "MenuEntryRecordSelection V_Pair:2",
                               "MenuEntrySystemCommand V_SystemCommand:0",
                               "MenuEntrySingleDisplay V_ProductName:0"};
    QCOMPARE(describe(wrapper.getEntries()), expected);
    auto *model =
        qobject_cast<MenuEntryListModel *>(wrapper.property("entryModel").value<QObject *>());
    QVERIFY(model);
    QCOMPARE(describe(rowsOf(model)), expected);
    for (MenuEntry *entry : wrapper.getEntries()) {
        QCOMPARE(entry->parent(), &wrapper);
    }
    QCOMPARE(wrapper.getEntries().at(1)->getTextId(), QStringLiteral("TN_M_Sub"));

    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    MenuEntryListModel *bottomUp = wrapper.getReversedEntryModel();
    QVERIFY(bottomUp);
    QCOMPARE(describe(rowsOf(bottomUp)), reversed);
    QCOMPARE(wrapper.property("reversedEntryModel").value<QObject *>(), bottomUp);
    QCOMPARE(wrapper.property("id").toString(), QStringLiteral("M_Main"));
    QCOMPARE(wrapper.property("textId").toString(), QStringLiteral("TN_M_Main"));
}

void TestMenuWrapper::onlyTheEntryRoleGivesData()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Main"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    MenuEntryListModel *model = wrapper.getEntryModel();
    const QHash<int, QByteArray> roles = model->roleNames();
    QCOMPARE(roles.value(0), QByteArray("name"));
    QCOMPARE(roles.value(1), QByteArray("description"));
    QCOMPARE(roles.value(2), QByteArray("value"));
    QCOMPARE(roles.value(3), QByteArray("hasButton"));
    QCOMPARE(roles.value(5), QByteArray("entry"));
    QCOMPARE(model->rowCount(), 7);
    const QModelIndex first = model->index(0);
    for (int role : {0, 1, 2, 3, 4, 6}) {
        QVERIFY(!model->data(first, role).isValid());
    }
    const QVariant entry = model->data(first, 5);
    QCOMPARE(entry.userType(), QMetaType::type("MenuEntry*"));
    QCOMPARE(entry.value<MenuEntry *>(), wrapper.getEntries().first());
    QVERIFY(!model->data(QModelIndex(), 5).isValid());
    QVERIFY(!model->data(model->index(7), 5).isValid());
}

void TestMenuWrapper::emptyMenuHasNoModels()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Empty"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    QVERIFY(wrapper.getEntries().isEmpty());
    QCOMPARE(wrapper.getEntryModel(), nullptr);
    QCOMPARE(wrapper.getReversedEntryModel(), nullptr);
    QCOMPARE(wrapper.property("entryModel").value<QObject *>(), nullptr);
}

void TestMenuWrapper::entryByTextId()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Main"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    QObject *found = nullptr;
    QVERIFY(QMetaObject::invokeMethod(&wrapper, "getEntry", Q_RETURN_ARG(QObject *, found),
                                      Q_ARG(QString, "TN_Setup_Level")));
    QCOMPARE(found, wrapper.getEntries().at(2));
    QCOMPARE(wrapper.getEntry("STD_TN_V_ProductName"), wrapper.getEntries().last());
    QCOMPARE(wrapper.getEntry("TN_Nothing"), nullptr);
}

void TestMenuWrapper::addEntryLeavesOutEntriesWithoutId()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Empty"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    auto *unnamed = new MenuEntryUndefined(&wrapper);
    unnamed->setId(QString());
    wrapper.addEntry(unnamed, 3);
    QCOMPARE(unnamed->parent(), &wrapper);
    // Nothing reaches the entries outside construction; the entry stays a child.
    QVERIFY(wrapper.getEntries().isEmpty());
}

// The device's reset deletes entries while the wrapper and its models still exist.
void TestMenuWrapper::deletedEntriesLeaveTheModels()
{
    const MenuFixture fixture;
    MenuWrapper wrapper(findMenu(*fixture.document, "M_Main"), fixture.lookup,
                        allMenus(*fixture.document), fixture.units);
    MenuEntryListModel *model = wrapper.getEntryModel();
    MenuEntryListModel *bottomUp = wrapper.getReversedEntryModel();
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    MenuEntry *slider = wrapper.getEntries().at(2);
    delete slider;
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(bottomUp->rowCount(), 6);
    QVERIFY(!rowsOf(model).contains(slider));
    QCOMPARE(wrapper.getEntries().size(), 6);
    const QList<MenuEntry *> rest = wrapper.getEntries();
    qDeleteAll(rest);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(bottomUp->rowCount(), 0);
    QCOMPARE(wrapper.getEntry("TN_Count"), nullptr);
}

// Entries of other parents, or of none, are watched as well as the wrapper's own.
void TestMenuWrapper::entriesOfAnyParentLeaveTheModel()
{
    QObject first;
    QObject second;
    auto *a = new MenuEntryUndefined(&first);
    auto *b = new MenuEntryUndefined(&second);
    auto *c = new MenuEntryUndefined;
    auto *d = new MenuEntryUndefined(&first);
    MenuEntryListModel model;
    model.setEntries({a, b, c, d});
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Another child of a watched parent takes no row with it.
    delete new QObject(&first);
    QCOMPARE(rowsOf(&model), (QList<MenuEntry *>{a, b, c, d}));
    delete b;
    QCOMPARE(rowsOf(&model), (QList<MenuEntry *>{a, c, d}));
    delete c;
    QCOMPARE(rowsOf(&model), (QList<MenuEntry *>{a, d}));
    delete d;
    QCOMPARE(rowsOf(&model), QList<MenuEntry *>{a});
    QCOMPARE(removed.count(), 3);

    auto *e = new MenuEntryUndefined(&second);
    model.setEntries({e});
    delete a;
    QCOMPARE(rowsOf(&model), QList<MenuEntry *>{e});
    delete e;
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestMenuWrapper)
#include "tst_menuwrapper.moc"
