// The first start: a folder without Kelvora.mdb asks what to do, and nothing is made unasked.

#include "app/first_start.h"
#include "app/menu.h"
#include "app/program.h"
#include "master/master_settings_form.h"
#include "store/file_tools.h"
#include "support/file_faults.h"
#include "support/fixture.h"
#include "support/modal_script.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

class FirstStartTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The folder as a new user has it: no database, and no lock file of the desks that used one.
        QFile::remove(store::kMainFile);
        QFile::remove(store::kMainFile + QStringLiteral("-desks"));
    }
    static std::function<void(初回起動*)> click(const QString& button)
    {
        return [button](初回起動* form) { form->findChild<QPushButton*>(button)->click(); };
    }
    static std::function<void(QFileDialog*)> choose(const QString& folder)
    {
        return [folder](QFileDialog* dialog) {
            dialog->setDirectory(folder);
            static_cast<QDialog*>(dialog)->accept(); // as its button does
        };
    }
    static メニュー* shownMenu()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* menu = dynamic_cast<メニュー*>(window); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    }
    static bool menuShown() { return shownMenu() != nullptr; }
};

TEST_F(FirstStartTest, EndingMakesNothingAndShowsNoMenu)
{
    ModalScript script;
    script.form<初回起動>(click("終了"));
    EXPECT_EQ(startProgram(), 0);
    EXPECT_TRUE(script.finished());
    const QStringList left = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString();
    EXPECT_FALSE(menuShown());
}

TEST_F(FirstStartTest, AnEmptyDatabaseLeadsToTheMasterSettingsFirst)
{
    ModalScript script;
    script.form<初回起動>(click("新規作成")).form<マスター登>([](マスター登* form) { form->close(); });
    EXPECT_EQ(startProgram(), std::nullopt);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(store::checkDatabaseFile(store::kMainFile).isEmpty());
    EXPECT_EQ(count("設定"), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.contains("マスター情報登録、基本情報登録、予約設定登録、営業時間登録の順に"));
    EXPECT_TRUE(menuShown());
}

TEST_F(FirstStartTest, TheDemoDatabaseOpensStraightIntoTheMenu)
{
    ModalScript script;
    script.form<初回起動>(click("デモ作成"));
    EXPECT_EQ(startProgram(), std::nullopt);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(count("設定"), 5);
    EXPECT_EQ(count("予約者"), 12);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(menuShown());
}

TEST_F(FirstStartTest, AChosenFolderWithADatabaseIsStartedIn)
{
    ASSERT_TRUE(QDir().mkdir("desk"));
    store::createDatabaseFile("desk/Kelvora.mdb");
    const QString desk = QDir("desk").absolutePath();
    ModalScript script;
    script.form<初回起動>(click("フォルダ選択")).form<QFileDialog>(choose(desk));
    EXPECT_EQ(startProgram(), std::nullopt);
    EXPECT_TRUE(script.finished());
    // The desk works on the chosen folder's database; the process's folder stays as it was.
    ASSERT_TRUE(menuShown());
    EXPECT_EQ(shownMenu()->desk().where.folder, desk);
    EXPECT_EQ(shownMenu()->desk().database.fileName(), desk + "/Kelvora.mdb");
    EXPECT_EQ(QDir::currentPath(), folder());
    EXPECT_FALSE(QFile::exists(folder() + "/Kelvora.mdb"));
}

TEST_F(FirstStartTest, AFolderThatCannotBeWrittenSaysSoAndOffersNoCreation)
{
    ASSERT_TRUE(QDir().mkdir("locked"));
    const QString path = QDir("locked").absolutePath();
    ImmutablePath locked(path);
    if (!locked.holds())
        GTEST_SKIP() << "the immutable attribute cannot be set here";
    bool offered = true;
    QString said;
    ModalScript script;
    script.form<初回起動>([&](初回起動* form) {
        form->findChild<QPushButton*>("フォルダ選択")->click();
        offered = form->findChild<QPushButton*>("新規作成")->isEnabled() || form->findChild<QPushButton*>("デモ作成")->isEnabled();
        said = form->findChild<QLabel*>("案内")->text();
        form->findChild<QPushButton*>("終了")->click();
    });
    script.form<QFileDialog>(choose(path));
    EXPECT_EQ(startProgram(), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(offered);
    EXPECT_TRUE(said.contains(QString("フォルダ「%1」にデータベースファイル「Kelvora.mdb」がありません。").arg(path)));
    EXPECT_TRUE(said.contains("このフォルダには書き込めない")) << said.toStdString();
}

// A desk whose Kelvora.ini names a server opens the menu on it, with no first start and no file.
class FirstStartOnServerTest : public FirstStartTest {
protected:
    bool onServer() const override { return true; }
};

TEST_F(FirstStartOnServerTest, ADeskOnAServerOpensTheMenuWithoutAFile)
{
    EXPECT_EQ(startProgram(), std::nullopt);
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(QFile::exists(store::kMainFile));
}

// A folder chosen at the first start that holds only a settings file naming a server opens that
// server; nothing is offered to be made there, and no file is made.
TEST_F(FirstStartOnServerTest, AChosenFolderWhoseSettingsNameAServerOpensThatServer)
{
    ASSERT_TRUE(QDir().mkdir("desk"));
    const QString desk = QDir("desk").absolutePath();
    ASSERT_TRUE(QFile::rename(store::kSettingsFile, "desk/" + store::kSettingsFile));
    ModalScript script;
    script.form<初回起動>(click("フォルダ選択")).form<QFileDialog>(choose(desk));
    EXPECT_EQ(startProgram(), std::nullopt);
    EXPECT_TRUE(script.finished());
    ASSERT_TRUE(menuShown());
    EXPECT_TRUE(shownMenu()->desk().database.onServer());
    EXPECT_EQ(shownMenu()->desk().where.folder, desk);
    EXPECT_EQ(shownMenu()->desk().where.address, serverAddress());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(QDir("desk").entryList(QDir::Files), QStringList{store::kSettingsFile});
    EXPECT_FALSE(QFile::exists(store::kMainFile));
}

// The connection is the whole text after "connection=": libpq's list of hosts (commas) and quoted
// values reach libpq as they are, and a settings file naming no usable server is refused, never
// replaced by a file of the desk's own.
TEST_F(FirstStartOnServerTest, TheSettingsFileIsReadAsLibpqReadsItAndNeverFallsBackToAFile)
{
    QString twoHosts = serverAddress();
    const QString socket = twoHosts.section(' ', 0, 0).mid(5);
    twoHosts.replace("host=" + socket, QString("host=%1,%1 application_name='desk one'").arg(socket));
    store::writeDeskSettings(folder(), twoHosts);
    EXPECT_EQ(startProgram(), std::nullopt);
    ASSERT_TRUE(menuShown());
    EXPECT_TRUE(shownMenu()->desk().database.onServer());
    delete shownMenu();

    for (const QString& contents : {QString("[database]\n"), QString("[database]\nconnection=host='unclosed\n")}) {
        QFile settings(store::kSettingsFile);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(contents.toUtf8());
        settings.close();
        clearMessages();
        EXPECT_EQ(startProgram(), 1);
        EXPECT_FALSE(menuShown());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].text.startsWith("設定ファイル「Kelvora.ini」")) << messages()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(store::kMainFile));
    }
}

// A password in Kelvora.ini, as a key or in a URI, is refused in one message as an unreachable
// server is, and never sent.
TEST_F(FirstStartOnServerTest, APasswordInTheSettingsFileIsRefusedWithOneMessage)
{
    for (const QString& address : {serverAddress() + " password=secret", QString("postgresql://postgres:secret@localhost/kelvora")}) {
        store::writeDeskSettings(folder(), address);
        clearMessages();
        EXPECT_EQ(startProgram(), 1);
        EXPECT_FALSE(menuShown());
        EXPECT_EQ(messageTexts(),
                  QStringList{"設定ファイル「Kelvora.ini」の接続文字列にパスワードが書かれています。パスワードは設定ファイルに書かず、"
                              "~/.pgpass かサービスファイル（~/.pg_service.conf）に書いてください。"})
            << address.toStdString();
    }
}

} // namespace
