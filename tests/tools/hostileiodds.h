#pragma once

// IODDs that ask for what no device needs, made from the demo IODD: display digits beyond any
// number, lengths beyond any datatype, tens of thousands of variables, one element with
// hundreds of thousands of attributes. Each is a working IODD of the demo sensor otherwise.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

inline QByteArray demoIoddText()
{
    QFile file(
        QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray replacedOnce(QByteArray text, const QByteArray &what, const QByteArray &with)
{
    const int at = text.indexOf(what);
    return at < 0 ? QByteArray() : text.replace(at, what.size(), with);
}

// Every display format of the menus and the process data asks for 100 000 decimals.
inline QByteArray hugeDigitsIodd()
{
    QByteArray text = demoIoddText();
    for (const QByteArray &format :
         {QByteArray("Dec.1\""), QByteArray("Dec.2\""), QByteArray("Dec.3\"")}) {
        text.replace("displayFormat=\"" + format, "displayFormat=\"Dec.100000\"");
    }
    return text;
}

// A record of 2^31 bits, a string of 2^31 - 1 characters and a number of 2^32 bits.
inline QByteArray hugeLengthsIodd()
{
    QByteArray text =
        replacedOnce(demoIoddText(), "<Datatype xsi:type=\"RecordT\" bitLength=\"64\">",
                     "<Datatype xsi:type=\"RecordT\" bitLength=\"2147483648\">");
    text = replacedOnce(text, "fixedLength=\"", "fixedLength=\"2147483647\" old=\"");
    return replacedOnce(text, "<Datatype xsi:type=\"UIntegerT\" bitLength=\"32\"/>",
                        "<Datatype xsi:type=\"UIntegerT\" bitLength=\"4294967296\"/>");
}

// 30 000 variables, each shown in the parameter menu, and an array of 4 000 000 000 strings.
inline QByteArray hugeCountsIodd(int variables = 30000)
{
    QByteArray declared;
    QByteArray shown;
    for (int i = 0; i < variables; ++i) {
        const QByteArray number = QByteArray::number(i);
        declared += "<Variable id=\"V_Many" + number + "\" index=\"" +
                    QByteArray::number(1000 + i) +
                    "\" accessRights=\"rw\"><Datatype xsi:type=\"UIntegerT\" "
                    "bitLength=\"8\"/><Name textId=\"TN_V_ZeroOffset\"/></Variable>\n";
        shown += "<VariableRef variableId=\"V_Many" + number + "\"/>\n";
    }
    declared += "<Variable id=\"V_HugeArray\" index=\"999\" accessRights=\"ro\"><Datatype "
                "xsi:type=\"ArrayT\" count=\"4000000000\"><SimpleDatatype xsi:type=\"StringT\" "
                "fixedLength=\"232\"/></Datatype><Name textId=\"TN_V_ZeroOffset\"/></Variable>\n";
    QByteArray text =
        replacedOnce(demoIoddText(), "</VariableCollection>", declared + "</VariableCollection>");
    return replacedOnce(text, "<Menu id=\"M_Parameter\">", "<Menu id=\"M_Parameter\">\n" + shown);
}

// The document's first element carries 200 000 attributes (3 MB).
inline QByteArray hugeAttributesIodd(int attributes = 200000)
{
    QByteArray many;
    many.reserve(attributes * 12);
    for (int i = 0; i < attributes; ++i) {
        many += "a" + QByteArray::number(i) + "=\"x\" ";
    }
    return replacedOnce(demoIoddText(), "<DocumentInfo ", "<DocumentInfo " + many);
}

inline QList<QPair<QString, QByteArray>> hostileIodds()
{
    return {{QStringLiteral("huge digits"), hugeDigitsIodd()},
            {QStringLiteral("huge lengths"), hugeLengthsIodd()},
            {QStringLiteral("huge counts"), hugeCountsIodd()},
            {QStringLiteral("huge attributes"), hugeAttributesIodd()}};
}
