// What the operator reads when a write did not reach a controller: a refusal must not read
// as silence, nor either as done.
#include "editing/WriteOutcomeText.h"
#include "services/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

WriteResult Result(WriteKind kind, WriteOutcome outcome) {
    WriteResult r;
    r.kind = kind;
    r.block = 2;
    r.outcome = outcome;
    r.anythingSent = true;
    if (kind == WriteKind::Setting) {
        r.channel = 44;
        r.item = QStringLiteral("0001");  // SV
    }
    return r;
}

// Names of their own: other tests of the program name channels in the same store.
void NameBlockAndChannel() {
    SaveSetting(QStringLiteral("DvtoN") + BlockSuffix(2), QStringLiteral("炉3"));
    SaveSetting(QStringLiteral("Chname") + ChannelSuffix(44), QStringLiteral("上段"));
}

}  // namespace

TEST(WriteOutcomeText, NamesTheSettingAndWhetherItWasRefusedOrUnanswered) {
    RDX_INC d;
    d.FillItemCodes();
    NameBlockAndChannel();
    const QString tail = QStringLiteral("。表示はMGU-500の値に戻ります。設定値を確認してください。");
    EXPECT_EQ(WriteOutcomeText(d, Result(WriteKind::Setting, WriteOutcome::Refused)),
              QStringLiteral("ﾌﾞﾛｯｸ「炉3」 Ch045（上段）  主設定 の設定は送信できませんでした（MGU-500が受け付けませんでした）") + tail);
    EXPECT_EQ(WriteOutcomeText(d, Result(WriteKind::Setting, WriteOutcome::Unanswered)),
              QStringLiteral("ﾌﾞﾛｯｸ「炉3」 Ch045（上段）  主設定 の設定は送信できませんでした（MGU-500から応答がありません）") + tail);
    EXPECT_EQ(WriteOutcomeText(d, Result(WriteKind::FactoryInit, WriteOutcome::Refused)),
              QStringLiteral("ﾌﾞﾛｯｸ「炉3」のﾃﾞｰﾀ初期化は送信できませんでした（MGU-500が受け付けませんでした）。"
                             "もう一度操作してください。"));
    // Done needs no word; a lost port and a busy engine are told by the engine itself.
    for (const WriteKind kind : {WriteKind::Setting, WriteKind::BlockWrite, WriteKind::FactoryInit})
        for (const WriteOutcome o : {WriteOutcome::Accepted, WriteOutcome::CutByPortLoss, WriteOutcome::Busy})
            EXPECT_TRUE(WriteOutcomeText(d, Result(kind, o)).isEmpty()) << int(kind) << " " << int(o);
}

// A bulk write to a silent block would list every item: the list stops at eight and counts
// the rest, each item with its own reason.
TEST(WriteOutcomeText, ABulkWriteListsWhatWasNotTakenAndCutsALongList) {
    RDX_INC d;
    d.FillItemCodes();
    NameBlockAndChannel();
    WriteResult all = Result(WriteKind::AllBlocksWrite, WriteOutcome::Unanswered);
    all.block = -1;
    for (int i = 0; i < 10; ++i)
        all.unaccepted.append({i < 9 ? 2 : 5, d.ItemCode[6 + i], i == 0 ? WriteOutcome::Refused : WriteOutcome::Unanswered});
    const QStringList lines = WriteOutcomeText(d, all).split(u'\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("設定値変更で、次の設定は送信できませんでした。表示はMGU-500の値に戻ります。"
                                       "設定値を確認してください。"));
    EXPECT_EQ(lines[1], QStringLiteral("ﾌﾞﾛｯｸ「炉3」 主設定（MGU-500が受け付けませんでした）"));
    EXPECT_EQ(lines[2], QStringLiteral("ﾌﾞﾛｯｸ「炉3」 比例帯設定（MGU-500から応答がありません）"));
    EXPECT_EQ(lines[8], QStringLiteral("ﾌﾞﾛｯｸ「炉3」 ﾋｰﾀ断線警報設定（MGU-500から応答がありません）"));
    EXPECT_EQ(lines[9], QStringLiteral("ほか 2 件"));
}
