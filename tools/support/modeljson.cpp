#include "modeljson.h"

#include "commandline.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "menus/menuentry.h"
#include "menus/menuentryarraydisplay.h"
#include "menus/menuentrynumberedit.h"
#include "menus/menuentryrecorddisplay.h"
#include "menus/menuentryrecordselection.h"
#include "menus/menuentryselectionornumber.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysubmenu.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"
#include "menus/menuwrapper.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/conditionwrapper.h"
#include "variables/displayscaling.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <cmath>

namespace {

QJsonValue nameJson(const IODeviceT &document, const QString &textId)
{
    if (textId.isEmpty()) {
        return QJsonValue::Null;
    }
    return CommandLine::nameJson(document.translate(textId));
}

QJsonArray textIdsJson(const QStringList &textIds)
{
    return QJsonArray::fromStringList(textIds);
}

// What a kind adds to the common keys.
void addKindKeys(const MenuEntry *entry, QJsonObject &object)
{
    if (const auto *selection = qobject_cast<const MenuEntryRecordSelection *>(entry)) {
        object.insert("textIds", textIdsJson(selection->getTextIds()));
        object.insert("currentIndex", selection->getCurrentIndex());
    } else if (const auto *display = qobject_cast<const MenuEntryRecordDisplay *>(entry)) {
        const QStringList textIds = display->getTextIds();
        const int position = textIds.indexOf(display->getValue().toString());
        object.insert("textIds", textIdsJson(textIds));
        object.insert("currentIndex", position < 0 ? QJsonValue() : QJsonValue(position));
    } else if (const auto *choice = qobject_cast<const MenuEntrySelectionOrNumber *>(entry)) {
        object.insert("textIds", textIdsJson(choice->getTextIds()));
        const int position = choice->getCurrentIndex();
        object.insert("currentIndex", position < 0 ? QJsonValue() : QJsonValue(position));
        object.insert("lowerLimit", choice->getLowerLimit());
        object.insert("upperLimit", choice->getUpperLimit());
        object.insert("step", choice->getStep());
    } else if (const auto *slider = qobject_cast<const MenuEntrySlider *>(entry)) {
        object.insert("lowerLimit", double(slider->getLowerLimit()));
        object.insert("upperLimit", double(slider->getUpperLimit()));
        object.insert("step", double(slider->getStep()));
    } else if (const auto *number = qobject_cast<const MenuEntryNumberEdit *>(entry)) {
        object.insert("lowerLimit", number->getLowerLimit());
        object.insert("upperLimit", number->getUpperLimit());
        object.insert("step", double(number->getStep()));
    } else if (const auto *text = qobject_cast<const MenuEntryTextEdit *>(entry)) {
        object.insert("maxLength", text->getMaxLength());
    } else if (const auto *command = qobject_cast<const MenuEntrySystemCommand *>(entry)) {
        object.insert("nameId", command->getNameId());
        object.insert("buttonValue", qint64(command->getButtonValue()));
    } else if (const auto *array = qobject_cast<const MenuEntryArrayDisplay *>(entry)) {
        object.insert("elements", array->getElementCount());
    } else if (qobject_cast<const MenuEntrySubMenu *>(entry)) {
        object.insert("menuId", entry->getId());
    }
}

QJsonObject entryJson(const MenuEntry *entry, const IODeviceT &document)
{
    QJsonObject object{
        {"kind", QString::fromLatin1(entry->metaObject()->className())},
        {"qmlFileName", entry->qmlFileName()},
        {"id", entry->getId()},
        {"textId", entry->getTextId()},
        {"name", nameJson(document, entry->getTextId())},
        {"index", entry->getVariableWrapper() ? QJsonValue(qint64(entry->getIndex()))
                                              : QJsonValue(QJsonValue::Null)},
        {"subindex", qint64(entry->getSubindex())},
        {"visible", entry->isVisible()},
        {"valid", entry->isValid()},
        {"value", CommandLine::valueJson(entry->getValue())},
        {"unit", entry->getUnit()},
        {"unitText", document.translateUnit(entry->getUnit())},
        {"digits", entry->getDigits()},
        {"gradient", double(entry->getGradient())},
        {"defaultValue", CommandLine::valueJson(entry->getDefaultValue())},
        {"differsFromDefault", entry->differsFromDefault()},
        {"description", entry->getDescription()},
    };
    addKindKeys(entry, object);
    return object;
}

QJsonObject recordItemJson(const RecordItemWrapper *item,
                           const ProcessDataRecordItemInfoWrapper *info, const IODeviceT &document)
{
    const QString singleValue = item->getSingleValueText();
    QJsonObject object{
        {"subindex", qint64(item->getSubindex())},
        {"nameTextId", item->getNameTextId()},
        {"name", CommandLine::nameJson(document.translate(item->getNameTextId()))},
        {"type", qint64(item->getType())},
        {"raw", CommandLine::valueJson(item->getValue())},
        {"singleValue", singleValue},
        {"singleValueText", singleValue.isEmpty()
                                ? QJsonValue(QJsonValue::Null)
                                : CommandLine::nameJson(document.translate(singleValue))},
        {"outOfRange", item->isOutOfRange()}};
    if (info) {
        // A zero (or unreadable) gradient counts as 1 here, as it does in the menus.
        const double gradient = info->getGradient() == 0.0 ? 1.0 : info->getGradient();
        const int digits = info->getDigits();
        const QVariant raw = item->getValue();
        QJsonValue value = CommandLine::valueJson(raw);
        // An integer shown unscaled stays exact; a scaled one is rounded to its digits.
        const bool integer =
            raw.userType() != QMetaType::Double && raw.userType() != QMetaType::Float;
        if (isScaledNumber(raw) && std::isfinite(raw.toDouble()) &&
            (gradient != 1.0 || digits != 0 || !integer)) {
            const double scale = std::pow(10.0, digits);
            value = std::round(raw.toDouble() * gradient * scale) / scale;
        }
        object.insert("value", value);
        object.insert("unitCode", info->getUnit());
        object.insert("unit", document.translateUnit(info->getUnit()));
        object.insert("digits", digits);
    }
    return object;
}

// The reference that shows item, or null.
const ProcessDataRefWrapper *refShowing(const IOLinkWrapper &model,
                                        const ProcessDataItemWrapper *item)
{
    for (const ProcessDataRefWrapper *ref : model.getProcessDataRefWrappers()) {
        if (ref->getItem() == item) {
            return ref;
        }
    }
    return nullptr;
}

} // namespace

QJsonArray menusJson(const IOLinkWrapper &model)
{
    const IODeviceT &document = *model.getDocument();
    QJsonArray menus;
    for (const MenuWrapper *wrapper : model.getMenuWrappers()) {
        QJsonArray entries;
        for (const MenuEntry *entry : wrapper->getEntries()) {
            entries.append(entryJson(entry, document));
        }
        menus.append(QJsonObject{{"id", wrapper->getId()},
                                 {"textId", wrapper->getTextId()},
                                 {"name", nameJson(document, wrapper->getTextId())},
                                 {"entries", entries}});
    }
    return menus;
}

QJsonObject processDataJson(const ProcessDataWrapper *processData, const IOLinkWrapper &model)
{
    const ConditionWrapper *condition = processData->getCondition();
    const bool applies = !condition || condition->applies();
    QJsonObject object{{"id", processData->getProcessData()->id.value}, {"applies", applies}};
    if (!applies) {
        return object;
    }
    QJsonArray items;
    for (const ProcessDataItemWrapper *item : processData->getItems()) {
        if (item->isOutput()) {
            continue;
        }
        const ProcessDataRefWrapper *ref = refShowing(model, item);
        for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
            const ProcessDataRecordItemInfoWrapper *info = nullptr;
            if (ref) {
                for (const ProcessDataRecordItemInfoWrapper *shown : ref->getInfos()) {
                    if (shown->getRecordItem() == recordItem) {
                        info = shown;
                        break;
                    }
                }
            }
            items.append(recordItemJson(recordItem, info, *model.getDocument()));
        }
    }
    object.insert("recordItems", items);
    return object;
}
