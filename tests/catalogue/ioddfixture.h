#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zlib.h>

// zlib's CRC-32, apart from the program's own use of it.
inline quint32 zlibCrc32(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                         uInt(bytes.size())));
}

// Small IODD documents written by the tests, with only the parts the catalogue looks at and
// some of the bulk a real file carries around them.
struct IoddVariant
{
    QString productId;
    QString icon;
    QString symbol;
    // "ProductName", "Name" or empty for no child; the child's textId.
    QString nameElement = QStringLiteral("ProductName");
    QString nameTextId = QStringLiteral("TI_ProductName0");
};

struct IoddFixture
{
    QString root = QStringLiteral("IODevice");
    bool hasVendorId = true;
    QString vendorId = QStringLiteral("26");
    bool hasVendorName = true;
    QString vendorName = QStringLiteral("Fixture Sensors");
    bool hasDeviceId = true;
    QString deviceId = QStringLiteral("4711");
    QString releaseDate = QStringLiteral("2021-05-01");
    QString version = QStringLiteral("V1.0");
    QString vendorLogo = QStringLiteral("Fixture-logo.png");
    // Empty: no DeviceName element.
    QString deviceNameTextId = QStringLiteral("TI_DeviceName");
    QList<IoddVariant> variants{{QStringLiteral("FX-100"), QStringLiteral("Fixture-FX-icon.png"),
                                 QStringLiteral("Fixture-FX-pic.png")}};
    // Empty: no V_ProductName reference; "<none>": a reference without defaultValue;
    // "<empty>": defaultValue="".
    QString productNameDefault;
    QList<QPair<QString, QString>> primaryTexts{
        {QStringLiteral("TI_Other"), QStringLiteral("Something else")},
        {QStringLiteral("TI_DeviceName"), QStringLiteral("FX 100 Distance")},
        {QStringLiteral("TI_ProductName0"), QStringLiteral("FX-100 variant")}};
    QList<QPair<QString, QString>> germanTexts{
        {QStringLiteral("TI_DeviceName"), QStringLiteral("FX 100 Abstand")}};

    QByteArray toXml() const
    {
        QString x;
        x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        x += QStringLiteral("<%1 xmlns=\"http://www.io-link.com/IODD/2010/10\">\n").arg(root);
        x += QStringLiteral("  <DocumentInfo");
        if (!releaseDate.isNull()) {
            x += QStringLiteral(" releaseDate=\"%1\"").arg(releaseDate);
        }
        if (!version.isNull()) {
            x += QStringLiteral(" version=\"%1\"").arg(version);
        }
        x += QStringLiteral(" copyright=\"Fixture\"/>\n");
        x += QStringLiteral("  <ProfileHeader><ProfileIdentification>IO Device Profile"
                            "</ProfileIdentification></ProfileHeader>\n");
        x += QStringLiteral("  <ProfileBody>\n    <DeviceIdentity");
        if (hasVendorId) {
            x += QStringLiteral(" vendorId=\"%1\"").arg(vendorId);
        }
        if (hasVendorName) {
            x += QStringLiteral(" vendorName=\"%1\"").arg(vendorName);
        }
        if (hasDeviceId) {
            x += QStringLiteral(" deviceId=\"%1\"").arg(deviceId);
        }
        x += QStringLiteral(">\n      <VendorText textId=\"TI_VendorText\"/>\n");
        if (!vendorLogo.isEmpty()) {
            x += QStringLiteral("      <VendorLogo name=\"%1\"/>\n").arg(vendorLogo);
        }
        if (!deviceNameTextId.isEmpty()) {
            x += QStringLiteral("      <DeviceName textId=\"%1\"/>\n").arg(deviceNameTextId);
        }
        x += QStringLiteral("      <DeviceFamily textId=\"TI_Family\"/>\n");
        if (!variants.isEmpty()) {
            x += QStringLiteral("      <DeviceVariantCollection>\n");
            for (const IoddVariant &v : variants) {
                x += QStringLiteral("        <DeviceVariant productId=\"%1\"").arg(v.productId);
                if (!v.icon.isNull()) {
                    x += QStringLiteral(" deviceIcon=\"%1\"").arg(v.icon);
                }
                if (!v.symbol.isNull()) {
                    x += QStringLiteral(" deviceSymbol=\"%1\"").arg(v.symbol);
                }
                x += QStringLiteral(">");
                if (!v.nameElement.isEmpty()) {
                    x += QStringLiteral("<%1 textId=\"%2\"/>").arg(v.nameElement, v.nameTextId);
                }
                x += QStringLiteral("<ProductText textId=\"TI_ProductText\"/></DeviceVariant>\n");
            }
            x += QStringLiteral("      </DeviceVariantCollection>\n");
        }
        x += QStringLiteral("    </DeviceIdentity>\n    <DeviceFunction>\n"
                            "      <Features blockParameter=\"true\"/>\n"
                            "      <VariableCollection>\n"
                            "        <StdVariableRef id=\"V_DirectParameters_1\"/>\n");
        if (productNameDefault == QLatin1String("<none>")) {
            x += QStringLiteral("        <StdVariableRef id=\"V_ProductName\"/>\n");
        } else if (productNameDefault == QLatin1String("<empty>")) {
            x += QStringLiteral(
                "        <StdVariableRef id=\"V_ProductName\" defaultValue=\"\"/>\n");
        } else if (!productNameDefault.isEmpty()) {
            x += QStringLiteral("        <StdVariableRef id=\"V_ProductName\" "
                                "defaultValue=\"%1\"/>\n")
                     .arg(productNameDefault);
        }
        x += QStringLiteral("        <StdVariableRef id=\"V_SerialNumber\"/>\n"
                            "      </VariableCollection>\n"
                            "      <UserInterface><MenuCollection/></UserInterface>\n"
                            "    </DeviceFunction>\n  </ProfileBody>\n"
                            "  <CommNetworkProfile xsi:type=\"IOLinkCommNetworkProfileT\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>\n"
                            "  <ExternalTextCollection>\n    <PrimaryLanguage xml:lang=\"en\">\n");
        for (const auto &text : primaryTexts) {
            x += QStringLiteral("      <Text id=\"%1\" value=\"%2\"/>\n")
                     .arg(text.first, text.second);
        }
        x += QStringLiteral("    </PrimaryLanguage>\n    <Language xml:lang=\"de\">\n");
        for (const auto &text : germanTexts) {
            x += QStringLiteral("      <Text id=\"%1\" value=\"%2\"/>\n")
                     .arg(text.first, text.second);
        }
        x += QStringLiteral("    </Language>\n  </ExternalTextCollection>\n"
                            "  <Stamp crc=\"1\"><Checker name=\"fixture\" version=\"1\"/></Stamp>\n"
                            "</%1>\n")
                 .arg(root);
        return x.toUtf8();
    }

    // The document as its checker released it: the Stamp's crc is the sum of the bytes with
    // that value empty, over CRLF line ends when crlf is set.
    QByteArray toStampedXml(bool crlf = false) const
    {
        QByteArray bytes = toXml().replace("crc=\"1\"", "crc=\"\"");
        if (crlf) {
            bytes.replace("\n", "\r\n");
        }
        return bytes.replace("crc=\"\"", "crc=\"" + QByteArray::number(zlibCrc32(bytes)) + '"');
    }
};

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
