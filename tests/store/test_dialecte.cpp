#include "store/base.h"
#include "store/basepostgres.h"
#include "store/dialecte.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

TEST(Adresse, ItsPartsAndThePasswordNeverShown)
{
    struct Cas {
        const char* valeur;
        bool adresse;
        const char* utilisateur;
        const char* hote;
        int port;
        const char* base;
        const char* montree;   // as a message shows it
    };
    const Cas cas[] = {
        {"postgresql://jean:S3cr%40t@serveur:5433/hotel", true, "jean", "serveur", 5433, "hotel",
         "postgresql://jean:****@serveur:5433/hotel"},
        {"postgres://jean@serveur/hotel", true, "jean", "serveur", -1, "hotel", "postgres://jean@serveur/hotel"},
        {"postgresql:///hotel?sslmode=require", true, "", "", -1, "hotel", "postgresql:///hotel?sslmode=require"},
        {"postgresql://a:b:c@h/hotel", true, "a", "h", -1, "hotel", "postgresql://a:****@h/hotel"},
        {"  POSTGRESQL://x:y@h/d  ", true, "x", "h", -1, "d", "POSTGRESQL://x:****@h/d"},
        {"postgresql://h/hotel?sslmode=require&password=Zq9x&x=1", true, "", "h", -1, "hotel",
         "postgresql://h/hotel?sslmode=require&password=****&x=1"},
        {"/home/hotel/planning.db", false, "", "", -1, "", "/home/hotel/planning.db"},
        {"C:\\planning\\planning.db", false, "", "", -1, "", "C:\\planning\\planning.db"},
    };
    for (const Cas& c : cas) {
        const QString valeur = QString::fromUtf8(c.valeur);
        EXPECT_EQ(Dialecte::estAdresse(valeur), c.adresse) << c.valeur;
        EXPECT_EQ(Dialecte::masquer(valeur), QString::fromUtf8(c.montree)) << c.valeur;
        if (!c.adresse)
            continue;
        const auto a = Dialecte::lireAdresse(valeur);
        ASSERT_TRUE(a) << c.valeur;
        EXPECT_EQ(a->utilisateur, QString::fromUtf8(c.utilisateur)) << c.valeur;
        EXPECT_EQ(a->hote, QString::fromUtf8(c.hote)) << c.valeur;
        EXPECT_EQ(a->port, c.port) << c.valeur;
        EXPECT_EQ(a->base, QString::fromUtf8(c.base)) << c.valeur;
    }
    EXPECT_EQ(Dialecte::lireAdresse(QStringLiteral("postgresql://jean:S3cr%40t@serveur/hotel"))->motDePasse,
              QStringLiteral("S3cr@t"));
    EXPECT_EQ(Dialecte::lireAdresse(QStringLiteral("postgresql:///hotel?sslmode=require"))->options,
              QStringLiteral("sslmode=require"));
    // No database named: refused with a reason.
    QString raison;
    EXPECT_FALSE(Dialecte::lireAdresse(QStringLiteral("postgresql://serveur"), &raison));
    EXPECT_FALSE(raison.isEmpty());
}

namespace {

// Opens an address under a connection of its own and closes it again;
// gives the reason of a failure ("" when it opened).
QString raisonOuverture(const QString& adresse)
{
    QString raison;
    {
        const auto base = Base::ouvrir(adresse, Base::Ouverture::Existante, QStringLiteral("essai"), &raison);
        if (base)
            raison.clear();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("essai"));
    return raison;
}

} // namespace

TEST(BasePostgres, AServerThatCannotServeGivesItsReasonAndNeverThePassword)
{
    // No server listens on port 1: true whether a server runs here or not.
    const QString injoignable = raisonOuverture(QStringLiteral("postgresql://jean:Zq9xSecret@127.0.0.1:1/hotel"));
    EXPECT_FALSE(injoignable.isEmpty());
    EXPECT_FALSE(injoignable.contains(QStringLiteral("Zq9xSecret")));
    EXPECT_FALSE(raisonOuverture(QStringLiteral("postgresql://127.0.0.1:1")).isEmpty());

    if (!TestUtil::SurPostgres())
        GTEST_SKIP() << "la suite demande un serveur PostgreSQL";
    TestUtil::BaseTemporaire t;
    QSqlQuery q(t.base());
    // A wrong password, over TCP where the server asks for one (a database
    // that does not exist, so that a server without passwords changes nothing).
    const QString utilisateur = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER", QStringLiteral("root")));
    QString hote = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    if (hote.startsWith(QLatin1Char('/')))
        hote = QStringLiteral("localhost");
    const QString mauvais = raisonOuverture(QStringLiteral("postgresql://%1:Faux8Mdp@%2:%3/base_absente_du_test")
                                                .arg(utilisateur, hote, qEnvironmentVariable("PGPORT", QStringLiteral("5432"))));
    EXPECT_FALSE(mauvais.isEmpty());
    EXPECT_FALSE(mauvais.contains(QStringLiteral("Faux8Mdp"))) << mauvais.toStdString();
    if (mauvais.contains(QStringLiteral("does not exist")))
        std::cerr << "le serveur de test ne demande pas de mot de passe : refus du mauvais mot de passe non vérifié\n";
    else
        EXPECT_TRUE(mauvais.contains(QStringLiteral("password"))) << mauvais.toStdString();
    // A database of another program: its tables are left alone.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE SCHEMA autre_programme_%1").arg(QCoreApplication::applicationPid())));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE autre_programme_%1.clients (id INTEGER)").arg(QCoreApplication::applicationPid())));
    QString autre = t.chemin();
    autre.replace(QRegularExpression(QStringLiteral("search_path%3D\\w+")),
                  QStringLiteral("search_path%3Dautre_programme_%1").arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(raisonOuverture(autre), QStringLiteral("les tables du planning sont absentes"));
    q.exec(QStringLiteral("DROP SCHEMA autre_programme_%1 CASCADE").arg(QCoreApplication::applicationPid()));
    // A schema written by a newer program.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    EXPECT_EQ(raisonOuverture(t.chemin()), QStringLiteral("base d'une version plus récente du programme"));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(Base::kVersionSchema)));
    EXPECT_EQ(raisonOuverture(t.chemin()), QString());
    // An older one is brought up to date.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM schema_version")));
    EXPECT_EQ(raisonOuverture(t.chemin()), QString());
    EXPECT_EQ(t.valeur(QStringLiteral("SELECT max(version) FROM schema_version")).toInt(), Base::kVersionSchema);
}

TEST(BasePostgres, TwoDesksStartingTogetherOnAnEmptyDatabaseMakeTheSchemaOnce)
{
    if (!TestUtil::SurPostgres())
        GTEST_SKIP() << "un serveur PostgreSQL seulement";
    TestUtil::BaseTemporaire t;
    QSqlQuery q(t.base());
    // Empty again: the schema is made by the desks below.
    const QString schema = t.valeur(QStringLiteral("SELECT current_schema()")).toString();
    ASSERT_TRUE(schema.startsWith(QLatin1Char('t'))) << schema.toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema)));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE SCHEMA %1").arg(schema)));
    ASSERT_EQ(t.valeur(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                      "WHERE table_schema = current_schema()")).toInt(), 0);
    const QString adresse = t.chemin();
    constexpr int kPostes = 4;
    QString raisons[kPostes];
    QList<QThread*> postes;
    for (int i = 0; i < kPostes; ++i)
        postes << QThread::create([&adresse, &raisons, i] {
            const QString connexion = QStringLiteral("poste%1").arg(i);
            {
                const auto base = Base::ouvrir(adresse, Base::Ouverture::Existante, connexion, &raisons[i]);
                if (base)
                    raisons[i] = QStringLiteral("ok");
            }
            QSqlDatabase::removeDatabase(connexion);
        });
    for (QThread* p : postes)
        p->start();
    for (QThread* p : postes) {
        p->wait();
        delete p;
    }
    for (int i = 0; i < kPostes; ++i)
        EXPECT_EQ(raisons[i], QStringLiteral("ok")) << i;
    EXPECT_EQ(t.valeur(QStringLiteral("SELECT count(*) FROM schema_version")).toInt(), 1);
    EXPECT_EQ(t.valeur(QStringLiteral("SELECT count(*) FROM ETATS")).toInt(), 3);
}
