#include "host/beep.h"
#include "host/qt_host.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

using sorobina::PlayBeep;

namespace {

// The processes this test has started and not yet reaped.
int ChildProcesses() {
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pids = children.readAll().simplified();
    return pids.isEmpty() ? 0 : static_cast<int>(pids.count(' ') + 1);
}

// The loudest sample of a raw recording in signed 16-bit samples.
int Peak(const QByteArray& raw) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = static_cast<qint16>(static_cast<quint8>(raw[i]) |
                                                (static_cast<quint8>(raw[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak;
}

} // namespace

// Each test function runs in a process of its own (see CMakeLists.txt): the game opens its
// connection to the sound server once, at its first beep or when it readies the beep.
class TestBeep : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QProcess server_;

    // A client of the test's sound server.
    void startClient(QProcess& client, const QString& program, const QStringList& arguments) {
        client.setProcessEnvironment(env_);
        client.start(program, arguments);
    }

    // What a client prints; a client that fails prints nothing.
    QByteArray runClient(const QString& program, const QStringList& arguments) {
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        startClient(client, program, arguments);
        client.waitForFinished();
        const bool ok = client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
        return ok ? client.readAllStandardOutput() + QByteArrayLiteral("\n") : QByteArray();
    }

    // A private PulseAudio server whose only sink is a null sink, recorded at its monitor, hears
    // Beeps beeps of the Qt host, readied first by prepareBeep() when prepared says so.
    void hearBeeps(bool prepared) {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        const QString parecord = QStandardPaths::findExecutable(QStringLiteral("parecord"));
        if (pulseaudio.isEmpty() || pactl.isEmpty() || parecord.isEmpty())
            QSKIP("needs pulseaudio and pulseaudio-utils (not installed beside PipeWire)");
        if (!QFile::exists(QStringLiteral(CANBERRA_DRIVERS "/libcanberra-pulse.so")))
            QSKIP("needs libcanberra-pulse, the driver that reaches a sound server");

        const QString runtime = dir_.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = runtime + QStringLiteral("/native");
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), dir_.path());
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        env_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.setProcessEnvironment(env_);
        server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
        server_.setStandardErrorFile(dir_.filePath(QStringLiteral("server.log")),
                                     QIODevice::Append);
        server_.start(
            pulseaudio,
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=sorobina"),
             QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!server_.waitForStarted())
            QSKIP("pulseaudio does not start");
        QTRY_VERIFY_WITH_TIMEOUT(!runClient(pactl, {QStringLiteral("info")}).isEmpty() ||
                                     server_.state() == QProcess::NotRunning,
                                 20000);
        if (server_.state() == QProcess::NotRunning)
            QSKIP("pulseaudio ends at once in this environment");

        const QString recording = dir_.filePath(QStringLiteral("monitor.raw"));
        QProcess recorder;
        recorder.setStandardOutputFile(recording);
        startClient(recorder, parecord,
                    {QStringLiteral("--device=sorobina.monitor"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                     QStringLiteral("--rate=8000"), QStringLiteral("--latency-msec=20")});
        QVERIFY(recorder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(runClient(pactl, {QStringLiteral("list"), QStringLiteral("short"),
                                                   QStringLiteral("source-outputs")})
                                         .trimmed()
                                         .size() > 0,
                                 20000);

        // Every sound is a stream of its own on the server; the events name each one. A second
        // sink, loaded once the subscription stands, marks that no event can be missed; the
        // recorded sink stays the default.
        QProcess events;
        startClient(events, pactl, {QStringLiteral("subscribe")});
        QVERIFY(events.waitForStarted());
        QByteArray seen;
        const auto count = [&](const char* what) {
            seen += events.readAllStandardOutput();
            return seen.count(what);
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            (runClient(pactl, {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=marker")})
                     .size() > 0 &&
             count("'new' on sink #") > 0),
            20000);
        QVERIFY(!runClient(pactl, {QStringLiteral("set-default-sink"), QStringLiteral("sorobina")})
                     .isEmpty());

        qputenv("PULSE_SERVER", env_.value(QStringLiteral("PULSE_SERVER")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        constexpr int Beeps = 5;
        sorobina::QtHost host;
        // At once after it: the first beep waits for the connection being made.
        if (prepared)
            host.prepareBeep();
        for (int i = 0; i < Beeps; ++i)
            host.beep();

        QTRY_COMPARE_WITH_TIMEOUT(count("'new' on sink-input #"), Beeps, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count("'remove' on sink-input #"), Beeps, 20000);
        QCOMPARE(count("'new' on sink-input #"), Beeps);

        // The bell, not silence, reached the sink.
        const auto peak = [&recording] {
            QFile raw(recording);
            return raw.open(QIODevice::ReadOnly) ? Peak(raw.readAll()) : 0;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(peak() > 500, "the recording is silent", 20000);
        recorder.kill();
        recorder.waitForFinished();
        events.kill();
        events.waitForFinished();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void cleanupTestCase() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    // Run with PULSE_SERVER naming a socket where no server listens: every beep returns at
    // once, without a process or an error, through the toolkit's beep.
    void harmlessWithoutSoundServer() {
        QVERIFY(!qEnvironmentVariableIsEmpty("PULSE_SERVER"));
        for (int i = 0; i < 50; ++i)
            PlayBeep();
        sorobina::QtHost host;
        host.beep();
        QCOMPARE(ChildProcesses(), 0);
    }

    // The first beep connects.
    void oneSoundForEachBeep() { hearBeeps(false); }
    // The connection is made in the background, as a run starts.
    void oneSoundForEachPreparedBeep() { hearBeeps(true); }
};

QTEST_MAIN(TestBeep)
#include "tst_beep.moc"
