// Typed reading of a request's fields, each checked for its type and range.
#pragma once

#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::botprogram {

class JsonFields {
public:
    explicit JsonFields(QJsonObject object) : object_(std::move(object)) {}

    bool Has(const char *name) const { return object_.contains(QLatin1String(name)); }

    // A whole number within low..high; nothing when the field is absent.
    std::optional<std::int64_t> Integer(const char *name, std::int64_t low,
                                        std::int64_t high) const;
    std::int64_t RequiredInteger(const char *name, std::int64_t low, std::int64_t high) const;
    std::optional<bool> Boolean(const char *name) const;
    std::optional<std::string> Text(const char *name) const;
    std::string RequiredText(const char *name) const;
    // Lists of at most maxCount entries.
    std::optional<std::vector<std::string>> TextList(const char *name, int maxCount) const;
    std::optional<std::vector<std::int64_t>> IntegerList(const char *name, int maxCount,
                                                         std::int64_t low, std::int64_t high) const;
    std::optional<std::vector<bool>> BooleanList(const char *name, int maxCount) const;

private:
    QJsonObject object_;
};

}  // namespace tw::botprogram
