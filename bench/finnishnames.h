/*
 * Builds the test data for benchmarks: a fixed list of names and, from it, an archive text of any
 * wanted length. The archive is computed from the list and a line counter alone, with no
 * randomness or stored state, so equal lengths give equal texts and timings stay comparable. The
 * order, number and spelling of the names therefore shape every archive; a change to the list
 * changes its lines and the line counts quoted here. Both functions return fresh values and share
 * nothing between calls.
 */
#pragma once

#include <QStringList>

// 181 distinct Finnish full names, first name and surname, as a user would type
// them into a name box: 181 × 181 of them make the 32 761 pairs of a large run.
inline QStringList FinnishNames()
{
    using namespace Qt::StringLiterals;
    // clang-format off
    return {
        u"Aino Salminen"_s, u"Eino Heikkinen"_s, u"Väinö Huttunen"_s, u"Tuula Hirvonen"_s,
        u"Matti Karjalainen"_s, u"Maija Miettinen"_s, u"Juhani Huttunen"_s, u"Helena Ahonen"_s,
        u"Mikko Eskola"_s, u"Anna Jääskeläinen"_s, u"Jari Kärkkäinen"_s, u"Päivi Koskinen"_s, u"Timo Lahtinen"_s,
        u"Sari Nieminen"_s, u"Kari Heikkinen"_s, u"Tiina Miettinen"_s, u"Pekka Lindqvist"_s, u"Minna Väisänen"_s,
        u"Antti Hyvönen"_s, u"Marja Väisänen"_s, u"Jukka Åberg"_s, u"Anne Lindqvist"_s, u"Heikki Kukkonen"_s,
        u"Riitta Väisänen"_s, u"Markku Jokinen"_s, u"Tarja Mäkelä"_s, u"Hannu Jääskeläinen"_s,
        u"Leena Söderberg"_s, u"Seppo Salminen"_s, u"Pirjo Pitkänen"_s, u"Ilkka Lahtinen"_s,
        u"Kaisa Savolainen"_s, u"Esa Heikkilä"_s, u"Satu Eskola"_s, u"Janne Salonen"_s, u"Johanna Hämäläinen"_s,
        u"Lauri Lahtinen"_s, u"Liisa Niemi"_s, u"Ville Mustonen"_s, u"Sanna Kivelä"_s, u"Tuomas Rytkönen"_s,
        u"Eeva Lehtinen"_s, u"Veikko Pöllänen"_s, u"Hilkka Huttunen"_s, u"Olli Åberg"_s, u"Elina Vesterinen"_s,
        u"Sami Ylönen"_s, u"Merja Peltonen"_s, u"Pertti Väisänen"_s, u"Aila Tuominen"_s, u"Arto Laitinen"_s,
        u"Kirsi Mäkelä"_s, u"Risto Vesterinen"_s, u"Ritva Leppänen"_s, u"Juha Åberg"_s, u"Outi Seppälä"_s,
        u"Petri Turunen"_s, u"Irma Koivisto"_s, u"Jouni Nurmi"_s, u"Terhi Rantanen"_s, u"Toni Tikkanen"_s,
        u"Hanna Lindqvist"_s, u"Eetu Korhonen"_s, u"Venla Räsänen"_s, u"Onni Mäkinen"_s, u"Iida Lehtonen"_s,
        u"Aleksi Heikkilä"_s, u"Emmi Leppänen"_s, u"Joonas Lehtonen"_s, u"Siiri Turunen"_s, u"Niko Hämäläinen"_s,
        u"Sofia Mäkelä"_s, u"Oskari Hämäläinen"_s, u"Aada Kivelä"_s, u"Veeti Backström"_s, u"Ella Miettinen"_s,
        u"Elias Salo"_s, u"Lotta Lindqvist"_s, u"Leevi Korhonen"_s, u"Aurora Virtanen"_s, u"Kalle Toivonen"_s,
        u"Pihla Öhman"_s, u"Eemeli Eskola"_s, u"Vilma Laitinen"_s, u"Teemu Järvinen"_s, u"Noora Ylä-Outinen"_s,
        u"Otto Laitinen"_s, u"Ronja Koivisto"_s, u"Jyrki Heikkinen"_s, u"Sirpa Lehtinen"_s, u"Raimo Aaltonen"_s,
        u"Kyllikki Peltonen"_s, u"Ahti Öhman"_s, u"Sinikka Rytkönen"_s, u"Tapio Kallio"_s,
        u"Marjatta Tuominen"_s, u"Kalevi Mattila"_s, u"Annikki Kinnunen"_s, u"Erkki Karjalainen"_s,
        u"Orvokki Eskola"_s, u"Reijo Pitkänen"_s, u"Tellervo Åberg"_s, u"Åke Kinnunen"_s, u"Sylvi Järvinen"_s,
        u"Jorma Toivonen"_s, u"Hellevi Heiskanen"_s, u"Lasse Koivisto"_s, u"Inkeri Korhonen"_s,
        u"Urho Ylä-Outinen"_s, u"Aune Ahonen"_s, u"Yrjö Saarinen"_s, u"Lempi Väisänen"_s, u"Reino Karjalainen"_s,
        u"Elli Hämäläinen"_s, u"Topi Koivisto"_s, u"Säde Hyvönen"_s, u"Ilmari Salonen"_s, u"Enni Manninen"_s,
        u"Veli Pöllänen"_s, u"Katri Niemi"_s, u"Joni Nieminen"_s, u"Kreetta Järvinen"_s, u"Aarne Aaltonen"_s,
        u"Milla Kinnunen"_s, u"Toivo Huttunen"_s, u"Saara Vesterinen"_s, u"Aino Turunen"_s, u"Eino Pulkkinen"_s,
        u"Tuula Pitkänen"_s, u"Matti Pulkkinen"_s, u"Maija Kallio"_s, u"Juhani Lindholm"_s, u"Helena Åberg"_s,
        u"Mikko Väisänen"_s, u"Anna Manninen"_s, u"Jari Kivelä"_s, u"Päivi Åberg"_s, u"Timo Kinnunen"_s,
        u"Kari Kärkkäinen"_s, u"Tiina Kettunen"_s, u"Pekka Mattila"_s, u"Minna Tikkanen"_s,
        u"Antti Hakkarainen"_s, u"Marja Eskola"_s, u"Jukka Kukkonen"_s, u"Anne Huttunen"_s, u"Heikki Väisänen"_s,
        u"Riitta Kettunen"_s, u"Markku Eskola"_s, u"Tarja Kivelä"_s, u"Hannu Hakkarainen"_s, u"Leena Salminen"_s,
        u"Seppo Jääskeläinen"_s, u"Pirjo Mäkelä"_s, u"Ilkka Koivisto"_s, u"Kaisa Pitkänen"_s, u"Esa Åberg"_s,
        u"Satu Hyvönen"_s, u"Janne Järvinen"_s, u"Johanna Mustonen"_s, u"Lauri Heikkinen"_s, u"Liisa Åberg"_s,
        u"Ville Järvinen"_s, u"Sanna Savolainen"_s, u"Tuomas Söderberg"_s, u"Eeva Jääskeläinen"_s,
        u"Veikko Mäkelä"_s, u"Hilkka Järvinen"_s, u"Olli Pöllänen"_s, u"Elina Kettunen"_s, u"Sami Niemi"_s,
        u"Merja Lindholm"_s, u"Pertti Heikkilä"_s, u"Aila Väisänen"_s, u"Arto Aaltonen"_s, u"Kirsi Pitkänen"_s,
        u"Risto Honkanen"_s, u"Ritva Huttunen"_s, u"Juha Kukkonen"_s, u"Outi Åberg"_s, u"Petri Söderberg"_s
    };
    // clang-format on
}

// An archive of at least `characters` characters of couples of these names, each line
// made distinct by a number, as the program writes it ("Aino Salminen 0 + Aino
// Salminen" and CR LF): 5 million characters are 137 063 lines.
inline QString CouplesArchive(qsizetype characters)
{
    using namespace Qt::StringLiterals;
    // Each call of FinnishNames() builds the list anew, so it is fetched once, outside the loop.
    // Being const, it is indexed without a detach check. It must not be empty, as its size is a
    // divisor below.
    const QStringList names = FinnishNames();
    QString archive;
    // The loop can overshoot by most of one line. The longest names have 18 characters, so a line
    // takes 42 plus the digits of its number, which stays under 64: the text grows without
    // reallocating.
    archive.reserve(characters + 64);
    // The length is tested before each line, so lines are never cut and the result may be a little
    // longer than asked: 100 gives three lines of 33, 34 and 34, 101 characters. Zero gives an
    // empty archive.
    for (qsizetype n = 0; archive.size() < characters; ++n) {
        // The first name and the number together give back n, so no two lines are equal while the
        // names are distinct. The second name moves on only every seventh line, which varies the
        // couples: they repeat after 7 × 181 = 1267 lines, with a number higher by 7. For n = 188
        // the indexes are 7 and 26 and the number is 1: "Helena Ahonen 1 + Hannu Jääskeläinen".
        archive += names[n % names.size()] + u' ' + QString::number(n / names.size()) + u" + "_s
            + names[(n / 7) % names.size()] + u"\r\n"_s;
    }
    return archive;
}
