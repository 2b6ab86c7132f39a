#pragma once
// The file an export writes: filled through a buffer of about a megabyte, so that it is
// written in large pieces, and saved under a temporary name that replaces the file only when
// all of it is in (a file that was there stays whole when the export fails or is stopped).

#include "ExportText.h"

#include <QByteArray>
#include <QSaveFile>

namespace tav::exchange {

class ExportFile
{
public:
    explicit ExportFile(const QString &path) : m_file(path)
    {
        m_buffer.reserve(kFlushSize + 64 * 1024);
    }

    // False, with the result's status set, when the file cannot be created.
    bool open(ExportResult &result)
    {
        if (m_file.fileName().isEmpty() || !m_file.open(QIODevice::WriteOnly)) {
            result.status = ExportStatus::CannotOpenOutput;
            result.error = m_file.errorString();
            return false;
        }
        return true;
    }

    QByteArray &buffer() { return m_buffer; }

    // Writes the buffer once it is full. False, with the result set and nothing saved, when
    // writing fails.
    bool flushWhenFull(ExportResult &result)
    {
        if (m_buffer.size() < kFlushSize)
            return true;
        if (m_file.write(m_buffer) != m_buffer.size()) {
            result.status = ExportStatus::WriteFailed;
            result.error = m_file.errorString();
            m_file.cancelWriting();
            return false;
        }
        m_buffer.truncate(0); // keeps its room
        return true;
    }

    // Writes the rest and puts the file in place.
    void commit(ExportResult &result)
    {
        if (m_file.write(m_buffer) != m_buffer.size() || !m_file.commit()) {
            result.status = ExportStatus::WriteFailed;
            result.error = m_file.errorString();
        }
    }

private:
    static constexpr qsizetype kFlushSize = 1 << 20;
    QSaveFile m_file;
    QByteArray m_buffer;
};

} // namespace tav::exchange
