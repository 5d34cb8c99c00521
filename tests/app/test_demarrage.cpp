#include "config/chemins.h"
#include "app/demarrage.h"
#include "config/ini32.h"
#include "config/langues.h"
#include "app/sauvegardes.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString lire(const QString& ini, const char* section, const char* cle)
{
    return INI32::ProfilINI(QString::fromLatin1(section), QString::fromLatin1(cle), QStringLiteral("<absent>"), ini, 1);
}

// The start-up steps that touch no window, in their order.
struct Demarrer {
    QString ini;
    Demarrage::Sauvegarde sauvegarde;
    Sauvegardes::Bilan bilan;
    bool baseOuverte = false;
    QList<EntreeEtat> etats;

    Demarrer()
    {
        ini = Demarrage::CheminIniParDefaut();
        const QString base = Demarrage::LireCheminBase(ini);
        sauvegarde = Demarrage::Sauvegarder(ini, base);
        Demarrage::LireNbClignotements(ini);
        {
            const auto db = Demarrage::OuvrirBase(base);
            baseOuverte = db.has_value();
            if (db) {
                etats = Contexte::ChargerEtats(*db);
                bilan = Sauvegardes::ControlerEtCopier(base, sauvegarde.slot);
            }
        }
        QSqlDatabase::removeDatabase(QLatin1String(Demarrage::kConnexion));
        Demarrage::LireModeleBarre(ini);
    }
};

class Demarrage_ : public ::testing::Test
{
protected:
    void SetUp() override { Chemins::fixerDossierProgramme(m_dossier.path()); }
    void TearDown() override { Chemins::fixerDossierProgramme(QString()); }
    QString sauvegarde(const QString& nom) const { return m_dossier.filePath(QStringLiteral("Sauvegardes/") + nom); }
    QString exe() const { return Chemins::nomExecutable(); }
    QTemporaryDir m_dossier;
};

} // namespace

TEST_F(Demarrage_, FirstStartFillsTheConfigurationAndSecondStartCopiesTheDatabase)
{
    const Demarrer premier;
    EXPECT_TRUE(premier.baseOuverte);
    EXPECT_EQ(premier.sauvegarde.slot, 1);
    // Relative to the data folder: a copy of the folder keeps its own file.
    EXPECT_EQ(lire(premier.ini, "system", "database"), exe() + QStringLiteral(".db"));
    EXPECT_EQ(lire(premier.ini, "system", "sauvegardes numero"), QStringLiteral("1"));
    EXPECT_EQ(lire(premier.ini, "system", "sauvegardes nombre"), QStringLiteral("30"));
    EXPECT_EQ(lire(premier.ini, "reservation", "nb clignotement"), QStringLiteral("10"));
    EXPECT_EQ(lire(premier.ini, "planning", "champsdansbarre"), QStringLiteral("[nomclient] ([nbadultes]ad/[nbenfants]en)"));
    // The database is copied once created and opened; so is the program.
    EXPECT_EQ(premier.bilan.issue, Sauvegardes::Bilan::Copiee) << qPrintable(premier.bilan.detail);
    EXPECT_TRUE(QFile::exists(sauvegarde(exe() + QStringLiteral("_1.db"))));
    EXPECT_TRUE(QFile::exists(sauvegarde(exe() + QStringLiteral("_1"))));
    EXPECT_TRUE(QFile::exists(m_dossier.filePath(exe() + QStringLiteral(".db"))));
    ASSERT_GE(premier.etats.size(), 3);
    EXPECT_EQ(premier.etats.at(0).libelle, QString::fromUtf8("1 - Confirmé"));

    const Demarrer second;
    EXPECT_EQ(second.sauvegarde.slot, 2);
    EXPECT_EQ(second.bilan.issue, Sauvegardes::Bilan::Copiee);
    EXPECT_TRUE(QFile::exists(sauvegarde(exe() + QStringLiteral("_2.db"))));
}

TEST_F(Demarrage_, SlotsCycle)
{
    struct Cas { const char* numero; const char* nombre; int slot; };
    const Cas cas[] = {
        {"29", "30", 30}, {"30", "30", 0}, {"0", "30", 1}, {"12", "5", 0}, {"3", "0", 0}, {"3", "abc", 0},
        {"3", "-4", 0}, {"abc", "30", 1}, {"32767", "30", 0}, {"-5", "30", 0},
    };
    const QString ini = Demarrage::CheminIniParDefaut();
    for (const Cas& c : cas) {
        INI32::ProfilINI("system", "sauvegardes numero", QString::fromLatin1(c.numero), ini, 0);
        INI32::ProfilINI("system", "sauvegardes nombre", QString::fromLatin1(c.nombre), ini, 0);
        const auto s = Demarrage::Sauvegarder(ini, Demarrage::CheminBaseParDefaut());
        EXPECT_EQ(s.slot, c.slot) << c.numero << " / " << c.nombre;
        EXPECT_EQ(lire(ini, "system", "sauvegardes numero"), QString::number(c.slot));
    }
}

TEST_F(Demarrage_, BackupFolderThatIsAFileIsSkippedSilently)
{
    TestUtil::ecrireFichier(m_dossier.filePath(QStringLiteral("Sauvegardes")), "je suis un fichier");
    const Demarrer d;
    EXPECT_TRUE(d.baseOuverte);
    EXPECT_EQ(d.sauvegarde.slot, 1);
    EXPECT_FALSE(d.sauvegarde.executableCopie);
    EXPECT_EQ(lire(d.ini, "system", "sauvegardes numero"), QStringLiteral("1"));
}

TEST_F(Demarrage_, OnlyTheDefaultDatabaseIsCreated)
{
    const QString ini = Demarrage::CheminIniParDefaut();
    const QString ailleurs = m_dossier.filePath(QStringLiteral("ailleurs.db"));
    INI32::ProfilINI("system", "database", ailleurs, ini, 0);
    const Demarrer d;
    EXPECT_FALSE(d.baseOuverte);
    EXPECT_FALSE(QFile::exists(ailleurs));
    Langues::fixerFichier(ini);
    EXPECT_EQ(Demarrage::MessageEchecOuverture(ailleurs),
              QString::fromUtf8("Problème d'ouverture de la Base de Données : ") + ailleurs);
    // A server's address is shown without its password.
    EXPECT_EQ(Demarrage::MessageEchecOuverture(QStringLiteral("postgresql://jean:Zq9x@serveur/hotel")),
              QString::fromUtf8("Problème d'ouverture de la Base de Données : postgresql://jean:****@serveur/hotel"));
    Langues::fixerFichier(QString());
}

TEST(NomsDeSauvegarde, KeepTheDatabasesExtension)
{
    struct Cas { const char* nom; int n; const char* attendu; };
    const Cas cas[] = {{"planning.db", 7, "planning_7.db"}, {"base.mdb", 0, "base_0.mdb"},
                       {"hotel.2026.db", 3, "hotel.2026_3.db"}, {"base", 4, "base_4"}, {".db", 1, ".db_1"}};
    for (const Cas& c : cas)
        EXPECT_EQ(Demarrage::NomSauvegardeBase(QString::fromLatin1(c.nom), c.n), QString::fromLatin1(c.attendu));
}

TEST(NbClignotements, TextOrHugeReadsAsZero)
{
    QTemporaryDir dossier;
    const QString ini = dossier.filePath(QStringLiteral("p.ini"));
    struct Cas { const char* texte; int attendu; };
    const Cas cas[] = {{"3", 3}, {"0", 0}, {"abc", 0}, {"2.5", 2}, {"99999", 0}};
    for (const Cas& c : cas) {
        INI32::ProfilINI("reservation", "nb clignotement", QString::fromLatin1(c.texte), ini, 0);
        EXPECT_EQ(Demarrage::LireNbClignotements(ini), c.attendu) << c.texte;
    }
}
