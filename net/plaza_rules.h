#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// The plaza's activity rules that the hub enforces and the client's plaza shows: snacks, the
// raid's reach and pace, and the pair actions. The client answers a tap or an invitation that
// the hub would refuse locally, so both read the same numbers.
class PlazaRules {
public:
    // People one plaza holds; the next arrival opens another.
    static constexpr int SIZE = 16;
    static constexpr std::array<QLatin1StringView, 3> SNACKS{
        {QLatin1StringView("cafe"), QLatin1StringView("helado"), QLatin1StringView("pizza")}};
    static constexpr double SNACK_SECONDS = 45.0;
    static constexpr double ATTACK_END_SECONDS = 6.0;
    static constexpr double VIRUS_REACH = 200.0;
    // Viruses of one raid at the most: the hub never spawns more, the client reads no more.
    static constexpr int VIRUS_MAX = 48;
    static constexpr double TAP_COOLDOWN = 0.1;
    static constexpr std::array<QLatin1StringView, 3> PAIRS{
        {QLatin1StringView("cinco"), QLatin1StringView("baile"), QLatin1StringView("foto")}};
    static constexpr double PAIR_REACH = 70.0;
    static constexpr double PAIR_INVITE_SECONDS = 10.0;

    static bool is_snack(const QString& id) { return contains(SNACKS, id); }
    static bool is_pair(const QString& kind) { return contains(PAIRS, kind); }

private:
    template <std::size_t N>
    static bool contains(const std::array<QLatin1StringView, N>& list, const QString& id) {
        for (QLatin1StringView entry : list)
            if (id == entry)
                return true;
        return false;
    }
};
