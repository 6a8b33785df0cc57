#pragma once

#include <mutex>
#include <string>
#include <vector>

// The firewall of this process, kept in memory: its on/off state and its authorised programs,
// one rule per executable path (as the firewall keys its authorised applications). Safe to use
// from any thread.
class FirewallRuleSet
{
public:
    struct Rule
    {
        std::string name;
        std::string path;
        bool enabled;
        int profiles;
    };

    static FirewallRuleSet &instance();

    bool isOn() const;
    void setOn(bool on);

    // 1 enabled, 0 listed but disabled, -1 not listed.
    int appState(const std::string &path) const;
    // Adds the rule, replacing one for the same path.
    void addOrReplace(const Rule &rule);
    int widen(const std::string &name, int profiles); // rules changed
    int remove(const std::string &name);              // rules deleted
    bool setEnabled(const std::string &path, bool enabled);
    std::vector<Rule> rules() const;

private:
    FirewallRuleSet() = default;
    mutable std::mutex m_mutex;
    bool m_on = true;
    std::vector<Rule> m_rules;
};
