<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ContentDesktop</name>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="13"/>
        <source>Parvella RAVavo Zured - Norvane GmbH</source>
        <translation>Parvella RAVavo Zured - Norvane GmbH</translation>
    </message>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="31"/>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="35"/>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
</context>
<context>
    <name>IODDEntry</name>
    <message>
        <location filename="../catalogue/ioddentry.cpp" line="1"/>
        <source>undefined</source>
        <translation>Undefiniert</translation>
    </message>
</context>
</TS>
