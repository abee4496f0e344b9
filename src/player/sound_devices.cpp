// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "sound_devices.h"

#include <pulse/introspect.h>
#include <pulse/volume.h>

#include <QCoreApplication>
#include <chrono>

#include "pulse_connection.h"

namespace kerf {
namespace {

using player::PulseConnection;
using player::PulseLock;
// Each connection attempt and each request below waits at most this long, so a hung server costs a
// few seconds rather than blocking for good.
constexpr auto kTimeout = std::chrono::seconds(2);

// Wraps a device's name in typographic double quotation marks for the messages.
QString quoted(const QString& s) { return QStringLiteral("\u201c%1\u201d").arg(s); }

struct ServerInfo {
    QString default_sink, default_source;
};

// The server-info callback fills ServerInfo. With a null reply the fields stay empty, so a later
// lookup by an empty name fails.
void on_server(pa_context*, const pa_server_info* i, void* data) {
    auto* info = static_cast<ServerInfo*>(data);
    if (!i) return;
    info->default_sink = QString::fromUtf8(i->default_sink_name);
    info->default_source = QString::fromUtf8(i->default_source_name);
}

// libpulse calls a list callback once per entry, then once more with eol set and no entry. That
// last call is skipped. Outputs are never monitors.
void on_sink(pa_context*, const pa_sink_info* i, int eol, void* data) {
    if (eol || !i) return;
    static_cast<QList<SoundDevice>*>(data)->append(
        {QString::fromUtf8(i->name), QString::fromUtf8(i->description), false});
}

void on_source(pa_context*, const pa_source_info* i, int eol, void* data) {
    if (eol || !i) return;
    // A source is a monitor when it names the sink it hears, that is, when monitor_of_sink holds a
    // valid index.
    static_cast<QList<SoundDevice>*>(data)->append({QString::fromUtf8(i->name),
                                                     QString::fromUtf8(i->description),
                                                     i->monitor_of_sink != PA_INVALID_INDEX});
}

// found stays false unless the server reports the named sink. percent stays -1 until a reply sets
// it.
struct SinkState {
    bool found = false;
    QString description;
    bool muted = false;
    int percent = -1;
};

void on_sink_state(pa_context*, const pa_sink_info* i, int eol, void* data) {
    if (eol || !i) return;
    auto* s = static_cast<SinkState*>(data);
    s->found = true;
    s->description = QString::fromUtf8(i->description);
    s->muted = i->mute != 0;
    // The loudest channel is turned into a whole percent, rounded to the nearest. It is widened to
    // 64 bits so that a boosted volume times 100 cannot overflow. A volume one unit below
    // PA_VOLUME_NORM still reads 100.
    s->percent = int((std::uint64_t(pa_cvolume_max(&i->volume)) * 100 + PA_VOLUME_NORM / 2) /
                     PA_VOLUME_NORM);
}

}  // namespace

SoundDevices list_sound_devices() {
    SoundDevices out;
    PulseConnection c;
    if (const QString why = c.connect(kTimeout); !why.isEmpty()) {
        out.error = why;
        return out;
    }
    PulseLock lock(c);
    ServerInfo info;
    // The three requests run in order, and && stops at the first unanswered one. The callbacks
    // append straight into out.outputs and out.inputs.
    const bool answered =
        c.wait(pa_context_get_server_info(c.context(), on_server, &info), kTimeout) &&
        c.wait(pa_context_get_sink_info_list(c.context(), on_sink, &out.outputs), kTimeout) &&
        c.wait(pa_context_get_source_info_list(c.context(), on_source, &out.inputs), kTimeout);
    if (!answered) {
        // A partial answer is thrown away, so an error always comes with empty lists.
        out = {};
        out.error = QCoreApplication::translate("kerf::SoundDevices",
                                                "The sound server did not list its devices.");
        return out;
    }
    // The defaults are taken only once all three requests were answered.
    out.default_output = info.default_sink;
    out.default_input = info.default_source;
    return out;
}

OutputVolume check_output_volume(const QString& device, const QString& description) {
    OutputVolume v;
    PulseConnection c;
    // Without a server the move is not blocked: ok stays true, checked stays false, and the
    // message asks the operator to check the volume by hand.
    if (!c.connect(kTimeout).isEmpty()) {
        v.message = QCoreApplication::translate(
            "kerf::SoundDevices",
            "No PulseAudio-compatible sound server answers: the volume of the sound output is "
            "not checked. Make sure it is at 100 % and not muted.");
        return v;
    }
    PulseLock lock(c);
    QString name = device;
    // An empty device means the default output, resolved by name. If the server info goes
    // unanswered, name stays empty and the sink lookup is skipped.
    if (name.isEmpty()) {
        ServerInfo info;
        if (c.wait(pa_context_get_server_info(c.context(), on_server, &info), kTimeout))
            name = info.default_sink;
    }
    SinkState sink;
    const QByteArray utf8 = name.toUtf8();
    const bool answered =
        !name.isEmpty() &&
        c.wait(pa_context_get_sink_info_by_name(c.context(), utf8.constData(), on_sink_state, &sink),
               kTimeout);
    // Set as soon as a server answered the connection, even when the sink turns out to be missing.
    v.checked = true;
    // The caller's description comes first, then the server's, then "System default" for an empty
    // id, else the raw id.
    const QString label =
        !description.isEmpty()        ? description
        : !sink.description.isEmpty() ? sink.description
        : device.isEmpty() ? QCoreApplication::translate("kerf::SoundDevices", "System default")
                           : device;
    // The wording depends on whether the operator chose a device in Settings or relied on the
    // default.
    if (!answered || !sink.found) {
        v.ok = false;
        v.message = device.isEmpty()
                        ? QCoreApplication::translate(
                              "kerf::SoundDevices",
                              "The sound server has no sound output: the move was not started. "
                              "Connect a sound card.")
                        : QCoreApplication::translate(
                              "kerf::SoundDevices",
                              "The sound output %1 chosen in Settings is not there (unplugged, or "
                              "renamed?): the move was not started. Connect it, or choose another "
                              "output in Settings.")
                              .arg(quoted(label));
        return v;
    }
    v.muted = sink.muted;
    v.volume_percent = sink.percent;
    // The checks run in order: muted, then 0 %, then below 100 %. Only the first two forbid the
    // move. From 1 to 99 % ok stays true with a warning, and above 100 % there is no message.
    if (v.muted) {
        v.ok = false;
        v.message = QCoreApplication::translate(
                        "kerf::SoundDevices",
                        "The sound output %1 is muted: the move was not started, the motor "
                        "driver would hear nothing. Unmute it in the system's sound settings.")
                        .arg(quoted(label));
    } else if (v.volume_percent == 0) {
        v.ok = false;
        v.message = QCoreApplication::translate(
                        "kerf::SoundDevices",
                        "The volume of the sound output %1 is at 0 %: the move was not started, "
                        "the motor driver would hear nothing. Set it to 100 % in the system's "
                        "sound settings.")
                        .arg(quoted(label));
    } else if (v.volume_percent < 100) {
        v.message = QCoreApplication::translate(
                        "kerf::SoundDevices",
                        "The volume of the sound output %1 is at %2 %: the step pulses reach the "
                        "motor driver weaker than the program assumes, and the motor may lose "
                        "steps. Set it to 100 % in the system's sound settings.")
                        .arg(quoted(label))
                        .arg(v.volume_percent);
    }
    return v;
}

}  // namespace kerf
