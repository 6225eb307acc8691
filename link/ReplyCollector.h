// Assembles one reply from the characters read off the line: ACK or NAK starts a reply
// (dropping anything before it, including an earlier partial reply), ETX after a start
// completes it. Characters before the first ACK/NAK are never part of a reply.
#pragma once

#include "protocol/Framing.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

class ReplyCollector {
public:
    struct Taken {
        qsizetype count = 0;    // characters taken from the front of those offered
        bool complete = false;  // the last of them completed the reply
    };

    // Takes characters read off the line (one byte each) up to the one that completes the
    // reply; the rest stay with the caller for the next reply. Runs between a start and
    // ETX are copied at once: a character at a time cost more than the rest of an exchange.
    Taken Take(QByteArrayView chars) {
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char16_t c = uchar(chars[i]);
            if (c == Framing::ACK || c == Framing::NAK) {
                // Keeps the storage: a reply is collected without growing it step by step.
                if (reply_.capacity() < kReplyRoom) reply_.reserve(kReplyRoom);
                reply_.truncate(0);
                started_ = true;
                runStart = i;
            } else if (c == Framing::ETX && started_) {
                reply_.append(QLatin1StringView(chars.sliced(runStart, i + 1 - runStart)));
                return {i + 1, true};
            }
        }
        if (started_) reply_.append(QLatin1StringView(chars.sliced(runStart)));
        return {chars.size(), false};
    }

    const QString& Reply() const { return reply_; }
    // An ACK or NAK has come: Reply() is the reply so far.
    bool Started() const { return started_; }

    // The reply when its checksum matches; otherwise the single character ESC
    // (also for a reply too short to carry a checksum).
    static QString Checked(const QString& reply) {
        return Framing::ChecksumMatches(reply) ? reply : QString(QChar(Framing::ESC));
    }

private:
    // Room for the longest reply the line has (a read of 20 items) and some to spare.
    static constexpr qsizetype kReplyRoom = 128;
    QString reply_;
    bool started_ = false;
};
