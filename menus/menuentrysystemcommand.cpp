#include "menus/menuentrysystemcommand.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

namespace {

// Shared by every command entry of the program, which lives on the UI thread.
int maxNameLength = 0;
QString lastLanguage;

} // namespace

MenuEntrySystemCommand::MenuEntrySystemCommand(quint32 buttonValue, VariableWrapper *variable,
                                               quint32 subindex, QObject *parent)
    : MenuEntry(parent)
    , m_buttonValue(buttonValue)
{
    setVariableWrapper(variable);
    setSubindex(subindex);
    int nameLength = 0;
    for (const SingleValueEntry *entry : variable->getVariable()->datatype.singleValues) {
        if (datatypeValueToVariant(entry->value).toUInt() == buttonValue) {
            m_nameId = entry->nameTextId;
            nameLength = entry->name.size();
        }
    }
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << "command name" << m_nameId << "=" << buttonValue;
    }
    maxNameLength = qMax(maxNameLength, nameLength);
    m_confirmationNeeded = isStandardReset();
}

MenuEntrySystemCommand::~MenuEntrySystemCommand()
{
    maxNameLength = 0;
    lastLanguage.clear();
}

void MenuEntrySystemCommand::setButtonTexts(const QString &descriptionId,
                                            const QString &actionStartedId)
{
    m_descriptionId = descriptionId;
    m_actionStartedId = actionStartedId;
    if (m_nameId.isEmpty()) {
        m_nameId = descriptionId;
    }
}

QString MenuEntrySystemCommand::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntrySystemCommand.qml");
}

int MenuEntrySystemCommand::getMaxNameLength()
{
    return maxNameLength;
}

void MenuEntrySystemCommand::onLanguageChanged(int textLength, const QString &newLanguage)
{
    if (newLanguage != lastLanguage) {
        lastLanguage = newLanguage;
        maxNameLength = textLength;
    } else {
        maxNameLength = qMax(maxNameLength, textLength);
    }
}

void MenuEntrySystemCommand::onButtonClicked()
{
    storeAndWrite(m_buttonValue);
}

bool MenuEntrySystemCommand::isStandardReset() const
{
    return getVariableId() == QLatin1String("V_SystemCommand") && m_buttonValue >= 0x80 &&
           m_buttonValue <= 0x83;
}

void MenuEntrySystemCommand::setConfirmationNeeded(bool needed)
{
    if (m_confirmationNeeded != needed) {
        m_confirmationNeeded = needed;
        emit confirmationNeededChanged();
    }
}
