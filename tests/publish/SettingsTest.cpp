// Broker addresses, line names and topics, the password file, and the stored choices.
#include "services/SettingsStore.h"
#include "publish/BrokerAddress.h"
#include "publish/BrokerMessages.h"
#include "publish/PasswordFile.h"
#include "publish/PublishSettings.h"
#include "publish/TopicTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QString WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    f.setPermissions(permissions);
    return path;
}

}  // namespace

TEST(BrokerAddress, TakesPlainAndTlsAddressesWithTheirUsualPorts) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        bool tls;
    };
    for (const Case& c : {Case{"mqtt://broker.plant.local:1884", "broker.plant.local", 1884, false},
                          Case{"mqtt://10.0.0.5", "10.0.0.5", 1883, false},
                          Case{"mqtts://10.0.0.5", "10.0.0.5", 8883, true},
                          Case{"MQTTS://Broker:9000/", "broker", 9000, true},
                          Case{"mqtt://[::1]:1883", "::1", 1883, false}}) {
        BrokerAddress a;
        ASSERT_TRUE(ParseBrokerUrl(QString::fromLatin1(c.url), &a)) << c.url;
        EXPECT_EQ(a.host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.tls, c.tls) << c.url;
        // Written back, the address reads the same.
        BrokerAddress again;
        ASSERT_TRUE(ParseBrokerUrl(BrokerUrl(a), &again)) << BrokerUrl(a).toStdString();
        EXPECT_EQ(again.host, a.host);
        EXPECT_EQ(again.port, a.port);
        EXPECT_EQ(again.tls, a.tls);
    }
}

TEST(BrokerAddress, RefusesOtherSchemesCredentialsPathsAndBadPorts) {
    for (const char* url : {"", "localhost:1883", "tcp://localhost:1883", "http://localhost", "mqtt://",
                            "mqtt://user:secret@localhost", "mqtt://user@localhost", "mqtt://localhost/topic",
                            "mqtt://localhost?x=1", "mqtt://localhost:0", "mqtt://localhost:70000",
                            "mqtt://localhost:port"}) {
        EXPECT_FALSE(ParseBrokerUrl(QString::fromLatin1(url), nullptr)) << url;
    }
}

TEST(TopicTree, EveryTopicOfALineLiesBelowItsName) {
    const TopicTree t(Text("第2ライン"));
    const QByteArray prefix = QByteArray("rdx410/") + Text("第2ライン").toUtf8() + '/';
    EXPECT_EQ(t.Status(), prefix + "status");
    EXPECT_EQ(t.Event(), prefix + "event");
    EXPECT_EQ(t.Publisher(), prefix + "publisher");
    EXPECT_EQ(t.Block(0), prefix + "block/01");
    EXPECT_EQ(t.Block(15), prefix + "block/16");
    EXPECT_EQ(t.All(), prefix + "#");
}

TEST(TopicTree, LineNamesThatWouldBreakTheTreeAreRefusedWithTheirReason) {
    EXPECT_TRUE(LineNameProblem(QStringLiteral("line-a")).isEmpty());
    EXPECT_TRUE(LineNameProblem(Text("押出し 3号")).isEmpty());
    EXPECT_EQ(LineNameProblem(QString()), Text(LineNameEmptyMessage));
    EXPECT_EQ(LineNameProblem(QStringLiteral("   ")), Text(LineNameEmptyMessage));
    EXPECT_EQ(LineNameProblem(QString(65, u'x')), Text(LineNameTooLongMessage));
    for (const char* bad : {"a/b", "a+b", "line#1", "$SYS", "tab\there"})
        EXPECT_EQ(LineNameProblem(QString::fromLatin1(bad)), Text(LineNameCharsMessage)) << bad;
    // The default name, taken from the host name, is always usable.
    EXPECT_TRUE(LineNameProblem(DefaultLineName()).isEmpty()) << DefaultLineName().toStdString();
}

TEST(PasswordFile, OnlyAFileNobodyElseCanReadIsUsed) {
    QTemporaryDir dir;
    QByteArray password;
    const QString good = WriteFile(dir.filePath("pw"), "s3cret\nsecond line\n", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(ReadPasswordFile(good, &password).isEmpty());
    EXPECT_EQ(password, "s3cret");

    const QString crlf = WriteFile(dir.filePath("crlf"), "abc\r\n", QFile::ReadOwner);
    EXPECT_TRUE(ReadPasswordFile(crlf, &password).isEmpty());
    EXPECT_EQ(password, "abc");
    // Only the first line is the password, even when it is empty.
    const QString blank = WriteFile(dir.filePath("blank"), "\nsecond line\n", QFile::ReadOwner);
    EXPECT_TRUE(ReadPasswordFile(blank, &password).isEmpty());
    EXPECT_EQ(password, "");

    password = "unchanged";
    const QString open = WriteFile(dir.filePath("open"), "s3cret\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(ReadPasswordFile(open, &password), Text(PasswordFileModeMessage));
    const QString world = WriteFile(dir.filePath("world"), "s3cret\n", QFile::ReadOwner | QFile::ReadOther);
    EXPECT_EQ(ReadPasswordFile(world, &password), Text(PasswordFileModeMessage));
    EXPECT_EQ(password, "unchanged");

    EXPECT_EQ(ReadPasswordFile(dir.filePath("missing"), &password), Text(PasswordFileMissingMessage));
    EXPECT_EQ(ReadPasswordFile(dir.path(), &password), Text(PasswordFileMissingMessage));
    // A link could point anywhere; it is not followed.
    QFile::link(good, dir.filePath("link"));
    EXPECT_EQ(ReadPasswordFile(dir.filePath("link"), &password), Text(PasswordFileMissingMessage));
}

TEST(PublishSettings, StoredChoicesComeBackAndAreCheckedBeforeAConnection) {
    const PublishSettings fresh = PublishSettings::Load();
    EXPECT_FALSE(fresh.enabled);
    EXPECT_EQ(fresh.broker, QString::fromLatin1(DefaultBrokerUrl));
    EXPECT_EQ(fresh.line, DefaultLineName());

    QTemporaryDir dir;
    const QString ca = WriteFile(dir.filePath("ca.pem"), "-----BEGIN CERTIFICATE-----\n", QFile::ReadOwner);
    const QString pw = WriteFile(dir.filePath("pw"), "pass\n", QFile::ReadOwner);
    PublishSettings s;
    s.enabled = true;
    s.broker = QStringLiteral("mqtts://broker:8884");
    s.line = Text("ライン1");
    s.caFile = ca;
    s.user = QStringLiteral("gw");
    s.passwordFile = pw;
    s.Save();
    const PublishSettings back = PublishSettings::Load();
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.broker, s.broker);
    EXPECT_EQ(back.line, s.line);
    EXPECT_EQ(back.caFile, s.caFile);
    EXPECT_EQ(back.user, s.user);
    EXPECT_EQ(back.passwordFile, s.passwordFile);
    // The password itself is never stored.
    EXPECT_EQ(GetSetting(QStringLiteral("MqttPassword"), QStringLiteral("none")), QStringLiteral("none"));

    PublishConfig c;
    ASSERT_TRUE(ResolvePublishConfig(back, &c).isEmpty());
    EXPECT_EQ(c.address.host, QStringLiteral("broker"));
    EXPECT_EQ(c.address.port, 8884);
    EXPECT_TRUE(c.address.tls);
    EXPECT_EQ(c.password, "pass");

    PublishSettings bad = back;
    bad.broker = QStringLiteral("broker:1883");
    EXPECT_EQ(ResolvePublishConfig(bad, &c), Text(BrokerUrlMessage));
    bad = back;
    bad.line = QStringLiteral("a/b");
    EXPECT_EQ(ResolvePublishConfig(bad, &c), Text(LineNameCharsMessage));
    bad = back;
    bad.caFile = dir.filePath("none.pem");
    EXPECT_EQ(ResolvePublishConfig(bad, &c), Text(CaFileMessage));
    bad = back;
    bad.user.clear();
    EXPECT_EQ(ResolvePublishConfig(bad, &c), Text(PasswordWithoutUserMessage));
    bad = back;
    QFile(pw).setPermissions(QFile::ReadOwner | QFile::ReadOther);
    EXPECT_EQ(ResolvePublishConfig(bad, &c), Text(PasswordFileModeMessage));
}
