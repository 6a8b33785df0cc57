#include "FirewallRuleSet.h"

#include <algorithm>

FirewallRuleSet &FirewallRuleSet::instance()
{
    static FirewallRuleSet *set = new FirewallRuleSet; // lives until the process ends
    return *set;
}

bool FirewallRuleSet::isOn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_on;
}

void FirewallRuleSet::setOn(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_on = on;
}

int FirewallRuleSet::appState(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Rule &r : m_rules)
        if (r.path == path)
            return r.enabled ? 1 : 0;
    return -1;
}

void FirewallRuleSet::addOrReplace(const Rule &rule)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Rule &r : m_rules)
        if (r.path == rule.path) {
            r = rule;
            return;
        }
    m_rules.push_back(rule);
}

int FirewallRuleSet::widen(const std::string &name, int profiles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int changed = 0;
    for (Rule &r : m_rules)
        if (r.name == name) {
            r.profiles = profiles;
            ++changed;
        }
    return changed;
}

int FirewallRuleSet::remove(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto before = m_rules.size();
    m_rules.erase(std::remove_if(m_rules.begin(), m_rules.end(), [&](const Rule &r) { return r.name == name; }),
                  m_rules.end());
    return int(before - m_rules.size());
}

bool FirewallRuleSet::setEnabled(const std::string &path, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Rule &r : m_rules)
        if (r.path == path) {
            r.enabled = enabled;
            return true;
        }
    return false;
}

std::vector<FirewallRuleSet::Rule> FirewallRuleSet::rules() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rules;
}
