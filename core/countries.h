#pragma once

#include <QString>
#include <QStringList>

// The fixed list of countries a player or an institution may name.
class Countries {
public:
    static inline const QStringList CODES = {"AR", "BO", "BR", "CA", "CL", "CO", "CR", "CU",
                                             "DO", "EC", "ES", "GT", "HN", "MX", "NI", "PA",
                                             "PE", "PR", "PY", "SV", "US", "UY", "VE"};

    // Exact, upper-case match.
    static bool is_valid(const QString& code);
    // The text key of the country's name: "COUNTRY_<code>".
    static QString key(const QString& code);
};
