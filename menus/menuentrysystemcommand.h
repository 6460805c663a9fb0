#pragma once

#include "menus/menuentry.h"

// A command button: a press writes its button value to its variable (V_SystemCommand or any
// other a reference gives Buttons). All command buttons share one width, that of the longest
// button text. A command that resets, restores or restarts the sensor asks the user first (the
// views do): the standard system commands 0x80 to 0x83, and those the device model finds so
// described.
class MenuEntrySystemCommand : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QString nameId READ getNameId CONSTANT)
    Q_PROPERTY(uint buttonValue READ getButtonValue CONSTANT)
    Q_PROPERTY(QString buttonDescriptionId READ getButtonDescriptionId CONSTANT)
    Q_PROPERTY(QString actionStartedMessageId READ getActionStartedMessageId CONSTANT)
    Q_PROPERTY(int maxNameLength READ getMaxNameLength NOTIFY maxNameLengthChanged)
    Q_PROPERTY(bool confirmationNeeded READ isConfirmationNeeded NOTIFY confirmationNeededChanged)

public:
    MenuEntrySystemCommand(quint32 buttonValue, VariableWrapper *variable, quint32 subindex,
                           QObject *parent = nullptr);
    ~MenuEntrySystemCommand() override;

    QString qmlFileName() const override;

    quint32 getButtonValue() const { return m_buttonValue; }
    // The text id of the command's single value, else of the button's description.
    QString getNameId() const { return m_nameId; }
    // The text ids of the IODD's Button: its Description and ActionStartedMessage.
    QString getButtonDescriptionId() const { return m_descriptionId; }
    QString getActionStartedMessageId() const { return m_actionStartedId; }
    void setButtonTexts(const QString &descriptionId, const QString &actionStartedId);
    bool isConfirmationNeeded() const { return m_confirmationNeeded; }
    void setConfirmationNeeded(bool needed);
    // Device Reset, Application Reset, Restore Factory Settings and Back-to-box, when sent to
    // V_SystemCommand.
    bool isStandardReset() const;
    // The longest button text, in characters, of all command entries.
    static int getMaxNameLength();

    // Called by the QML with the length of a translated button text after a language
    // change: the first call for a new language starts the maximum anew.
    Q_INVOKABLE void onLanguageChanged(int textLength, const QString &newLanguage);

public slots:
    void onButtonClicked();

signals:
    void maxNameLengthChanged();
    void confirmationNeededChanged();

private:
    quint32 m_buttonValue;
    QString m_nameId;
    QString m_descriptionId;
    QString m_actionStartedId;
    bool m_confirmationNeeded = false;
};
