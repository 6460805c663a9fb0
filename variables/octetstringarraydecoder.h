#pragma once

#include <QByteArray>
#include <QtGlobal>

// How the variable wrapper decodes an array of octet strings (the event list of
// V_DetailedDeviceStatus): each element is an event qualifier octet followed by the event code,
// and only the code is kept. It also keeps the state of one read of the whole array, so that
// the wrapper announces a changed array once, after its last element.
class OctetStringArrayDecoder
{
public:
    // count elements, the last one at lastBitOffset, totalOctets in all.
    OctetStringArrayDecoder(int count, quint32 lastBitOffset, quint32 totalOctets);

    struct Element
    {
        // The element's position in the array; -1 when the offset names none.
        int position = -1;
        // The event code: the element's octets after the first, big-endian.
        quint64 number = 0;
        // The last element of a read of the whole array.
        bool endsPass = false;
        // The offset lies past the array: the read is over, nothing is decoded.
        bool pastTheEnd = false;
    };

    // The element at bitOffset of a whole-array read. Arrays without distinct offsets (elements
    // read by subindex) or with one element take the element at recordPosition, of
    // recordOctets, from the payload: from its place when the payload holds the whole array,
    // otherwise from its start.
    Element decode(const QByteArray &data, int recordPosition, quint32 recordOctets,
                   quint32 bitOffset) const;

    void noteChange() { m_changed = true; }
    // Ends the read under way; true when an element changed during it.
    bool endPass();

private:
    int m_count;
    // Element spacing in bits; 0 without distinct offsets.
    quint32 m_stride;
    quint32 m_totalOctets;
    bool m_changed = false;
};
