#pragma once

namespace skerwind {

class HeroDefinition;

/// A hero's operations for developers, as a debug console would offer them. The game ships without
/// a console, so only tests and the lab call them; the campaign is the profile's current one.
namespace HeroDebug {

bool ConsoleAlive(const HeroDefinition& hero);
/// A death counts as any other. A hero who dies here lies on the last level that was played and
/// has a picture, unless he died somewhere already.
void SetConsoleAlive(HeroDefinition& hero, bool alive);
/// Gives each raider type a random count of kills, or none.
void RandomVikingKills(HeroDefinition& hero);
/// Random kills, and random losses, for every hero of the campaign.
void AllRandomKillsAndLosses();
/// The first hero of the campaign who has not joined yet joins.
void RecruitOne();
void RecruitAll();
/// The hero's name and every choice made for the look.
void LogPropertyBank(const HeroDefinition& hero);

}  // namespace HeroDebug
}  // namespace skerwind
