#include "variables/octetstringarraydecoder.h"

OctetStringArrayDecoder::OctetStringArrayDecoder(int count, quint32 lastBitOffset,
                                                 quint32 totalOctets)
    : m_count(count)
    , m_stride(count > 1 ? lastBitOffset / quint32(count - 1) : 0)
    , m_totalOctets(totalOctets)
{
}

OctetStringArrayDecoder::Element OctetStringArrayDecoder::decode(const QByteArray &data,
                                                                 int recordPosition,
                                                                 quint32 recordOctets,
                                                                 quint32 bitOffset) const
{
    Element element;
    quint32 start;
    quint32 length;
    if (m_stride > 0) {
        if (bitOffset >= m_totalOctets * 8) {
            element.pastTheEnd = true;
            return element;
        }
        const int position = int(bitOffset / m_stride);
        if (position >= m_count) {
            return element;
        }
        element.position = position;
        start = bitOffset / 8;
        length = m_stride / 8;
    } else {
        element.position = recordPosition;
        length = recordOctets;
        const bool wholeArray = length > 0 && quint64(data.size()) >= quint64(length) * m_count;
        start = wholeArray ? quint32(recordPosition) * length : 0;
    }

    for (quint32 k = 1; k < length; ++k) {
        const quint64 at = quint64(start) + k;
        if (at >= quint64(data.size())) {
            break;
        }
        element.number = (element.number << 8) | quint8(data.at(int(at)));
    }
    element.endsPass = m_stride == 0 || element.position + 1 >= m_count ||
                       quint64(bitOffset) + m_stride >= quint64(m_totalOctets) * 8;
    return element;
}

bool OctetStringArrayDecoder::endPass()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
