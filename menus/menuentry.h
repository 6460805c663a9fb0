#pragma once

#include "menus/rawnumber.h"
#include "variables/displayscaling.h"
#include "variables/variablewrapper.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class UIRecordItemRefT;
class UIVariableRefT;
class UnitT;
class myRecordItem;

// One line of a parameter menu: a value display, an input control, a command button or a
// sub-menu, bound to one subindex of a variable wrapper. Shows the value scaled by the
// reference's gradient and turns user input into a stored value and a write request. The
// kinds name the QML file that draws them.
class MenuEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString qmlFileName READ qmlFileName CONSTANT)
    Q_PROPERTY(QString mobileQmlFileName READ mobileQmlFileName CONSTANT)
    Q_PROPERTY(QString id READ getId CONSTANT)
    Q_PROPERTY(QString textId READ getTextId CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString unit READ getUnit CONSTANT)
    Q_PROPERTY(QVariant value READ getValue WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString valueText READ getValueText NOTIFY valueChanged)
    Q_PROPERTY(float gradient READ getGradient CONSTANT)
    Q_PROPERTY(int digits READ getDigits CONSTANT)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    Q_PROPERTY(bool significantDecimals READ hasSignificantDecimals CONSTANT)
    Q_PROPERTY(QVariant defaultValue READ getDefaultValue CONSTANT)
    Q_PROPERTY(bool differsFromDefault READ differsFromDefault NOTIFY valueChanged)
    Q_PROPERTY(QString description READ getDescription CONSTANT)
    Q_PROPERTY(bool writeOnly READ isWriteOnly CONSTANT)
    Q_PROPERTY(QString comparisonText READ getComparisonText NOTIFY comparisonChanged)

public:
    explicit MenuEntry(QObject *parent = nullptr);

    virtual QString qmlFileName() const = 0;
    virtual QString mobileQmlFileName() const;
    virtual bool isVisible() const;
    // The variable's value of the entry's subindex; numbers multiplied by the gradient.
    virtual QVariant getValue() const;
    // An integer value shown without a gradient as its exact decimal digits (the views read
    // value as a double, which rounds beyond 2^53); empty for every other value.
    QString getValueText() const;
    Q_INVOKABLE virtual void setDataFromUserInput(const QVariant &data);
    // The IODD's default of the entry's subindex, scaled like getValue; invalid where the
    // IODD states none.
    QVariant getDefaultValue() const;
    // A value is known, the IODD states a default, and the two differ.
    bool differsFromDefault() const;
    // The IODD's description of the record item, else of the variable; empty without one.
    QString getDescription() const { return m_description; }
    // The bound variable is one the device does not give back: the views say it cannot be
    // read, and only an explicit write sends it. An entry without a variable (a sub-menu, a
    // line the IODD leaves unresolved) has no value at all, so it is not write-only.
    bool isWriteOnly() const { return m_variable && !m_variable->isReadable(); }

    // Binds the entry to its variable (not owned); takes the variable's id and name.
    void setVariableWrapper(VariableWrapper *variable);
    VariableWrapper *getVariableWrapper() const { return m_variable.data(); }
    quint32 getSubindex() const { return m_subindex; }

    // Stores a user value (numbers divided by the gradient) without writing it to the device.
    void setValue(const QVariant &value);

    // The bound variable's id, empty without one; its ISDU index, 4294967295 without one.
    QString getVariableId() const;
    quint32 getIndex() const;

    QString getId() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString getTextId() const { return m_textId; }
    QString getUnit() const { return m_unit; }
    float getGradient() const { return float(m_scale); }
    // The gradient as written, in double precision: what values are scaled with.
    double getScale() const { return m_scale; }
    int getDigits() const;
    // A floating-point value whose reference gives no display format: the views show its
    // significant decimals rather than the gradient's (none for a gradient of 1).
    bool hasSignificantDecimals() const { return m_floatValue && !m_hasDigits; }
    bool isValid() const { return m_valid; }

    // The other value of a comparison in which the entry's value differs (from a parameter
    // set file, from the IODD's default), as the views show it on hover; empty while the
    // entry is not marked.
    QString getComparisonText() const { return m_comparisonText; }
    void setComparisonText(const QString &text);

    static constexpr quint32 noIndex = 4294967295u;

signals:
    void visibleChanged();
    void valueChanged();
    void needsPollingChanged();
    void writeRequested(QByteArray payload);
    void readRequested();
    void validChanged();
    // An entered value was refused; message says why, naming the range it must lie in.
    void inputRefused(const QString &message);
    void comparisonChanged();

public slots:
    void onVariableValueChanged(int subindex);

protected:
    // A value of the entry's own has arrived: valid from now on, and the views read it again.
    void valueArrived();
    void setSubindex(quint32 subindex) { m_subindex = subindex; }
    void setTextId(const QString &textId) { m_textId = textId; }
    // Gradient, digits and unit from a reference's attributes; the unit only when units
    // (the standard unit definitions) know its code.
    void setDisplayScaling(const QString &gradient, const QString &displayFormat,
                           const QString &unitCode, const QList<UnitT *> &units);
    // Binds to variable with the id, name and scaling of a reference; for a record item the
    // entry takes the item's subindex and name.
    void bindReference(const UIVariableRefT *ref, VariableWrapper *variable,
                       const QList<UnitT *> &units);
    void bindReference(const UIRecordItemRefT *ref, const myRecordItem *item,
                       VariableWrapper *variable, const QList<UnitT *> &units);
    // The bound variable's record item with this subindex, or null.
    const myRecordItem *findRecordItem(quint32 subindex) const;
    // Stores value like setValue, then asks for the write of the entry's subindex.
    void storeAndWrite(const QVariant &value);
    // Takes the numbers that an entered number may be (for the entry's own subindex, the last
    // of ranges where there are any, else what its datatype holds).
    void takeNumberLimits(const QList<ValueRangeEntry *> &ranges = {});
    const RawNumberLimits &numberLimits() const { return m_numberLimits; }
    // The limits scaled by the gradient, in ascending order; 0 without limits.
    double scaledLowerLimit() const;
    double scaledUpperLimit() const;
    // Stores and writes an entered number (scaled by the gradient; integers also as exact
    // decimal text) that lies within the limits; anything else changes nothing and is refused
    // with a message naming the range.
    void writeEnteredNumber(const QVariant &data);
    // Asks for the write of the entry's subindex with the value the variable holds.
    void requestWrite();
    // The variable's value of the entry's subindex as the device gives it (not scaled);
    // invalid without a variable or before a value is known.
    QVariant rawValue() const;
    // Stores a value as the device takes it (not scaled), without writing it.
    void storeRawValue(const QVariant &value);

private:
    QVariant scaled(const QVariant &value) const;
    // A raw value as getValue gives it: numbers scaled, points and spans of time as their
    // text (iodd/iolinktime.h).
    QVariant shown(const QVariant &value) const;

    bool m_valid = false;
    QString m_id = QStringLiteral("not implemented");
    QString m_textId = QStringLiteral("not set");
    QString m_description;
    // Guarded: the device model deletes its variable wrappers before its menu wrappers.
    QPointer<VariableWrapper> m_variable;
    quint32 m_subindex = 0;
    QString m_unit;
    double m_scale = 1.0;
    bool m_hasDigits = false;
    bool m_floatValue = false;
    int m_digits = 0;
    QString m_comparisonText;
    RawNumberLimits m_numberLimits;
};
