// The whole database copied from the command line (--copier-vers), and the
// backups of a database on a PostgreSQL server (pg_dump's slot, the
// pg_restore line given instead of a restore).
#include "app/demarrage.h"
#include "app/gardienbase.h"
#include "app/restaurationconsole.h"
#include "app/sauvegardes.h"
#include "app/sauvegardeserveur.h"
#include "config/chemins.h"
#include "store/base.h"
#include "store/contexte.h"
#include "programme.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Programme::Execution;
using Programme::lancer;

void configurer(const QString& dossier, const QString& base)
{
    TestUtil::ecrireFichier(dossier + QStringLiteral("/planning.ini"),
                            "[system]\r\ndatabase=" + base.toUtf8() + "\r\n");
}

// A database file with two units, two reservations and their journal rows.
void remplir(const QString& chemin)
{
    {
        const auto base = Base::ouvrir(chemin, Base::Ouverture::CreerSiAbsente, QStringLiteral("copie_remplie"));
        ASSERT_TRUE(base);
        QSqlQuery q(*base);
        for (const char* sql : {"INSERT INTO OBJETS (Numero, Nom) VALUES (4, 'Chambre « Été »')",
                                "INSERT INTO OBJETS (Numero, Nom) VALUES (9, 'Chalet')",
                                "INSERT INTO RESERVATIONS (NumeroReservation, objet, nomclient, DateDebut, DateFin, Etat) "
                                "VALUES (17, 4, 'Hélène', '2026-12-09 14:00:00', '2026-12-11 12:00:00', 1)",
                                "INSERT INTO RESERVATIONS (NumeroReservation, objet, nomclient, DateDebut, DateFin, Etat) "
                                "VALUES (30, 9, 'Noël', '2026-12-24 14:00:00', '2026-12-26 12:00:00', 2)",
                                "INSERT INTO OPERATIONS (numeroreservation, date, libelle, prix) "
                                "VALUES (17, '2026-12-09 15:00:00', 'Séjour', -80)"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copie_remplie"));
}

} // namespace

TEST(CopierVers, ExitStatusesAndPrintedCounts)
{
    QTemporaryDir dossier;
    const QString source = dossier.filePath(QStringLiteral("planning.db"));
    remplir(source);
    configurer(dossier.path(), source);
    const QString copie = dossier.filePath(QStringLiteral("copie.db"));

    struct Cas {
        const char* nom;
        QString ini;           // the configured database (empty: the filled file)
        QString cible;
        int code;
        QStringList sortie;    // lines printed
        QString erreur;        // part of the message
        QString jamais;        // never printed anywhere
    };
    const Cas cas[] = {
        {"into a new file", {}, copie, 0,
         {QStringLiteral("Base copiée vers ") + copie + QStringLiteral(" :"), QStringLiteral("  ETATS : 3 lignes"),
          QStringLiteral("  OBJETS : 2 lignes"), QStringLiteral("  RESERVATIONS : 2 lignes"),
          QStringLiteral("  OPERATIONS : 1 ligne"), QStringLiteral("  CONSOMMATIONS : 0 ligne"),
          QStringLiteral("  TARIFS : 0 ligne"), QStringLiteral("  FACTURES : 0 ligne"), QStringLiteral("  FLUX : 0 ligne"),
          QString::fromUtf8("Numéros de réservation déjà donnés : jusqu'au n° 30 ; la prochaine réservation aura le n° 31.")},
         {}, {}},
        {"into the same file again", {}, copie, 2, {}, QStringLiteral("Copie refusée vers ") + copie, {}},
        {"into the database itself", {}, source, 2, {}, QStringLiteral("est la base elle-même"), {}},
        {"into a folder", {}, dossier.path(), 3, {}, QStringLiteral("La base cible ne s'ouvre pas : ") + dossier.path(), {}},
        {"into a server that does not answer", {}, QStringLiteral("postgresql://moi:secret@127.0.0.1:1/planning"), 3, {},
         QStringLiteral("La base cible ne s'ouvre pas : postgresql://moi:****@127.0.0.1:1/planning ("),
         QStringLiteral("secret")},
        {"without a target", {}, QString(), 3, {}, QStringLiteral("--copier-vers attend un fichier"), {}},
        {"from a missing database", QStringLiteral("/nulle/part/base.db"), dossier.filePath(QStringLiteral("autre.db")), 1,
         {}, QStringLiteral("Problème d'ouverture de la Base de Données : /nulle/part/base.db"), {}},
    };
    for (const Cas& c : cas) {
        configurer(dossier.path(), c.ini.isEmpty() ? source : c.ini);
        const Execution e = lancer(dossier.path(), {QStringLiteral("--copier-vers"), c.cible});
        EXPECT_EQ(e.code, c.code) << c.nom << "\n" << e.erreurs.toStdString();
        if (!c.sortie.isEmpty())
            EXPECT_EQ(e.sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.sortie) << c.nom;
        else
            EXPECT_TRUE(e.sortie.isEmpty()) << c.nom << e.sortie.toStdString();
        EXPECT_TRUE(c.erreur.isEmpty() ? e.erreurs.isEmpty() : e.erreurs.contains(c.erreur))
            << c.nom << "\n" << e.erreurs.toStdString();
        if (!c.jamais.isEmpty())
            EXPECT_FALSE((e.sortie + e.erreurs).contains(c.jamais)) << c.nom;
    }
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("autre.db"))));
}

// The file copied to a server, then the server's database back to a file,
// both by the program itself.
TEST(CopierVers, FromAFileToAServerAndBack)
{
    if (const QString absent = TestUtil::ServeurPostgresAbsent(); !absent.isEmpty())
        GTEST_SKIP() << "pas de serveur PostgreSQL : " << absent.toStdString();
    QTemporaryDir dossier;
    const QString source = dossier.filePath(QStringLiteral("planning.db"));
    remplir(source);
    TestUtil::BasePostgresVide serveur;

    configurer(dossier.path(), source);
    const Execution aller = lancer(dossier.path(), {QStringLiteral("--copier-vers"), serveur.adresse()});
    ASSERT_EQ(aller.code, 0) << aller.erreurs.toStdString();
    EXPECT_TRUE(aller.sortie.contains(QStringLiteral("  RESERVATIONS : 2 lignes\n"))) << aller.sortie.toStdString();

    configurer(dossier.path(), serveur.adresse());
    const QString retour = dossier.filePath(QStringLiteral("retour.db"));
    const Execution revenu = lancer(dossier.path(), {QStringLiteral("--copier-vers"), retour});
    ASSERT_EQ(revenu.code, 0) << revenu.erreurs.toStdString();
    EXPECT_EQ(revenu.sortie.section(QLatin1Char('\n'), 1), aller.sortie.section(QLatin1Char('\n'), 1));
    {
        const auto base = Base::ouvrir(retour, Base::Ouverture::Existante, QStringLiteral("copie_retour"));
        ASSERT_TRUE(base);
        QSqlQuery q(*base);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(NumeroReservation || ':' || nomclient, ' ') "
                                          "FROM (SELECT * FROM RESERVATIONS ORDER BY 1)")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("17:Hélène 30:Noël"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copie_retour"));

    // Back onto the server that now holds them: refused, nothing written.
    configurer(dossier.path(), retour);
    const Execution refus = lancer(dossier.path(), {QStringLiteral("--copier-vers"), serveur.adresse()});
    EXPECT_EQ(refus.code, 2) << refus.erreurs.toStdString();
    EXPECT_TRUE(refus.erreurs.contains(QStringLiteral("n'est pas vide (5 lignes"))) << refus.erreurs.toStdString();
}

// What pg_dump and pg_restore are given: every part of the address but the
// password, which only the environment carries.
TEST(SauvegardeServeur, ThePasswordNeverReachesTheCommandLine)
{
    struct Cas {
        QString adresse;
        QString connexion;
        QString motDePasse;   // PGPASSWORD ("" : not set by us)
        QString creneaux;
    };
    const Cas cas[] = {
        {QStringLiteral("postgresql://accueil:s3cr%C3%A8t@db.example:5433/planning?sslmode=require"),
         QStringLiteral("dbname=planning host=db.example port=5433 user=accueil sslmode=require"),
         QStringLiteral("s3crèt"), QStringLiteral("planning.dump")},
        {QStringLiteral("postgresql:///hotel"), QStringLiteral("dbname=hotel"), QString(), QStringLiteral("hotel.dump")},
        {QStringLiteral("postgres://a%20b@h/la%20base?options=-csearch_path%3Dx&password=fuite"),
         QStringLiteral("dbname='la base' host=h user='a b' options=-csearch_path=x"), QString(),
         QStringLiteral("la base.dump")},
    };
    for (const Cas& c : cas) {
        const auto a = Dialecte::lireAdresse(c.adresse);
        ASSERT_TRUE(a) << c.adresse.toStdString();
        EXPECT_EQ(SauvegardeServeur::ChaineConnexion(*a), c.connexion);
        const QStringList arguments = SauvegardeServeur::ArgumentsPgDump(*a, QStringLiteral("/s/x.dump"));
        EXPECT_EQ(arguments, (QStringList{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                          QStringLiteral("--file=/s/x.dump"), QStringLiteral("--dbname=") + c.connexion}));
        const QProcessEnvironment env = SauvegardeServeur::Environnement(*a);
        if (!c.motDePasse.isEmpty())
            EXPECT_EQ(env.value(QStringLiteral("PGPASSWORD")), c.motDePasse);
        EXPECT_EQ(Sauvegardes::NomCreneaux(c.adresse), c.creneaux);
        const QString message = SauvegardeServeur::MessageRestauration(c.adresse, QStringLiteral("/s/planning_3.dump"));
        QString chaine = c.connexion;
        chaine.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        EXPECT_TRUE(message.contains(QStringLiteral("pg_restore --clean --if-exists --no-owner --dbname='") + chaine
                                     + QStringLiteral("' '/s/planning_3.dump'")))
            << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("PGPASSWORD")), !c.motDePasse.isEmpty()) << message.toStdString();
        for (const QString& secret : {QStringLiteral("s3cr"), QStringLiteral("fuite")})
            EXPECT_FALSE(arguments.join(QLatin1Char(' ')).contains(secret) || message.contains(secret))
                << c.adresse.toStdString();
    }
}

// The start's slot of a server's database: pg_dump's file, readable by
// pg_restore; nothing in the slot when pg_dump is missing or fails.
TEST(SauvegardeServeur, TheSlotHoldsPgDumpsFileOrNothing)
{
    if (const QString absent = TestUtil::ServeurPostgresAbsent(); !absent.isEmpty())
        GTEST_SKIP() << "pas de serveur PostgreSQL : " << absent.toStdString();
    if (SauvegardeServeur::CheminPgDump().isEmpty())
        GTEST_SKIP() << "pg_dump n'est pas installé";
    QTemporaryDir dossier;
    Chemins::fixerDossierProgramme(dossier.path());
    TestUtil::BasePostgresVide serveur;
    const QString nom = serveur.nom();
    const QString adresse = serveur.adresse();
    {
        const auto base = Base::ouvrir(adresse, Base::Ouverture::CreerSiAbsente, QStringLiteral("copie_sauvee"));
        ASSERT_TRUE(base);
        QSqlQuery(*base).exec(QStringLiteral("INSERT INTO OBJETS (Numero, Nom) VALUES (1, 'Chambre')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copie_sauvee"));

    const QString slot4 = Sauvegardes::Dossier() + QLatin1Char('/') + nom + QStringLiteral("_4.dump");
    const Sauvegardes::Bilan bilan = Sauvegardes::ControlerEtCopier(adresse, 4);
    EXPECT_EQ(bilan.issue, Sauvegardes::Bilan::Copiee) << bilan.detail.toStdString();
    EXPECT_EQ(bilan.copie, slot4);
    QProcess liste;
    liste.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), slot4});
    ASSERT_TRUE(liste.waitForFinished(60000));
    EXPECT_EQ(liste.exitCode(), 0) << liste.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(liste.readAllStandardOutput()).contains(QStringLiteral("TABLE public objets")));
    const QList<Sauvegardes::Creneau> creneaux = Sauvegardes::Lister(adresse);
    ASSERT_EQ(creneaux.size(), 1);
    EXPECT_EQ(creneaux.first().numero, 4);

    struct Echec {
        const char* nom;
        QString adresse;
        QByteArray path;   // PATH while it runs
        QString detail;
    };
    const Echec echecs[] = {
        {"a database that does not exist", QStringLiteral("postgresql:///%1_absente").arg(nom), qgetenv("PATH"),
         QStringLiteral("pg_dump a échoué (code 1) : ")},
        {"no pg_dump on the PATH", adresse, QByteArray("/nulle/part"), QStringLiteral("pg_dump est introuvable")},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Echec& e : echecs) {
        qputenv("PATH", e.path);
        const Sauvegardes::Bilan b = Sauvegardes::ControlerEtCopier(e.adresse, 5);
        qputenv("PATH", path);
        EXPECT_EQ(b.issue, Sauvegardes::Bilan::EchecCopie) << e.nom;
        EXPECT_TRUE(b.detail.contains(e.detail)) << e.nom << ": " << b.detail.toStdString();
        EXPECT_FALSE(QFileInfo::exists(b.copie)) << e.nom;
    }
    // Only the written slot is there: no temporary file left behind.
    EXPECT_EQ(QDir(Sauvegardes::Dossier()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(slot4).fileName()});
    Chemins::fixerDossierProgramme(QString());
}

// Restoring a server's database: the pg_restore line, from the command
// line and from the "Fichier" menu's window, and nothing replaced.
TEST(SauvegardeServeur, RestoringGivesThePgRestoreLine)
{
    QTemporaryDir dossier;
    const QString adresse = QStringLiteral("postgresql://accueil:secret@127.0.0.1:1/planning");
    configurer(dossier.path(), adresse);
    QDir().mkpath(dossier.filePath(QStringLiteral("Sauvegardes")));
    TestUtil::ecrireFichier(dossier.filePath(QStringLiteral("Sauvegardes/planning_2.dump")), "PGDMP");

    struct Cas {
        const char* numero;
        QString fichier;
    };
    const Cas cas[] = {
        {"2", dossier.filePath(QStringLiteral("Sauvegardes/planning_2.dump"))},
        {"8", dossier.filePath(QStringLiteral("Sauvegardes/planning_8.dump"))},
    };
    for (const Cas& c : cas) {
        const Execution e = lancer(dossier.path(), {QStringLiteral("--restaurer"), QLatin1String(c.numero)});
        EXPECT_EQ(e.code, Restauration::SortieServeur) << c.numero << e.erreurs.toStdString();
        EXPECT_TRUE(e.erreurs.contains(QStringLiteral("pg_restore --clean --if-exists --no-owner "
                                                      "--dbname='dbname=planning host=127.0.0.1 port=1 user=accueil' '")
                                       + c.fichier + QLatin1Char('\'')))
            << e.erreurs.toStdString();
        EXPECT_TRUE(e.erreurs.contains(QStringLiteral("Rien n'est changé.")));
        EXPECT_FALSE(e.erreurs.contains(QStringLiteral("secret")));
    }

    Chemins::fixerDossierProgramme(dossier.path());
    Contexte contexte;
    QWidget fenetre;
    GardienBase gardien(&contexte, adresse, &fenetre);
    const QStringList messages = TestUtil::messagesPendant([&] { gardien.ouvrirFenetreRestauration(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("La base est sur un serveur PostgreSQL"))) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("pg_restore"))
                && messages.first().contains(cas[0].fichier)) << messages.first().toStdString();
    Chemins::fixerDossierProgramme(QString());
}
