// Field by field, every type and range checked before a value is used.
#include "json_fields.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

#include "notation.h"

namespace tw::botprogram {

namespace {

// JSON numbers arrive as doubles; past 2^53 a double no longer holds every whole number.
constexpr double kLargestExact = 9007199254740992.0;

// This prefix starts every message about a named field, so the caller sees which field failed.
std::string Where(const char *name) {
    return std::string(name) + ": ";
}

std::int64_t WholeNumber(const QJsonValue &value, const std::string &where, std::int64_t low,
                         std::int64_t high) {
    if (!value.isDouble()) {
        throw RequestError(where + "not a number");
    }
    const double number = value.toDouble();
    // Testing isfinite first also rules out NaN. The bound keeps the static_cast below within the
    // int64 range.
    if (!std::isfinite(number) || std::floor(number) != number ||
        std::fabs(number) > kLargestExact) {
        throw RequestError(where + "not a whole number");
    }
    const auto whole = static_cast<std::int64_t>(number);
    if (whole < low || whole > high) {
        throw RequestError(where + std::to_string(whole) + " is not within " + std::to_string(low) +
                           ".." + std::to_string(high));
    }
    return whole;
}

// This checks only that the value is a list and how long it is. Each caller checks the entries
// itself.
QJsonArray ListOf(const QJsonValue &value, const char *name, int maxCount) {
    if (!value.isArray()) {
        throw RequestError(Where(name) + "not a list");
    }
    const QJsonArray list = value.toArray();
    if (list.size() > maxCount) {
        throw RequestError(Where(name) + "more than " + std::to_string(maxCount) + " entries");
    }
    return list;
}

// Entry errors name the index, e.g. "legal[2]: ", so the caller can find the bad entry.
std::string Entry(const char *name, qsizetype index) {
    return std::string(name) + "[" + std::to_string(index) + "]: ";
}

}  // namespace

// An absent field gives nothing, while a present field of the wrong type or out of range throws,
// so absent and invalid are never confused. A key holding JSON null counts as present and throws
// "not a number".
std::optional<std::int64_t> JsonFields::Integer(const char *name, std::int64_t low,
                                                std::int64_t high) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    return WholeNumber(object_.value(QLatin1String(name)), Where(name), low, high);
}

std::int64_t JsonFields::RequiredInteger(const char *name, std::int64_t low,
                                         std::int64_t high) const {
    if (!Has(name)) {
        throw RequestError(Where(name) + "missing");
    }
    // Has has just held, so Integer either returns a value or throws; it never returns nothing,
    // and the dereference is valid.
    return *Integer(name, low, high);
}

std::optional<bool> JsonFields::Boolean(const char *name) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    const QJsonValue value = object_.value(QLatin1String(name));
    if (!value.isBool()) {
        throw RequestError(Where(name) + "not true or false");
    }
    return value.toBool();
}

std::optional<std::string> JsonFields::Text(const char *name) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    const QJsonValue value = object_.value(QLatin1String(name));
    if (!value.isString()) {
        throw RequestError(Where(name) + "not a string");
    }
    // This is the string's UTF-8 form; its length is not limited here.
    return value.toString().toStdString();
}

std::string JsonFields::RequiredText(const char *name) const {
    if (!Has(name)) {
        throw RequestError(Where(name) + "missing");
    }
    // As in RequiredInteger, a present field either yields a string or Text throws, so the
    // dereference is valid.
    return *Text(name);
}

std::optional<std::vector<std::string>> JsonFields::TextList(const char *name, int maxCount) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    const QJsonArray list = ListOf(object_.value(QLatin1String(name)), name, maxCount);
    std::vector<std::string> texts;
    // The first entry that is not a string aborts the whole list; no partial list is returned.
    for (qsizetype k = 0; k < list.size(); ++k) {
        if (!list[k].isString()) {
            throw RequestError(Entry(name, k) + "not a string");
        }
        texts.push_back(list[k].toString().toStdString());
    }
    return texts;
}

std::optional<std::vector<std::int64_t>> JsonFields::IntegerList(const char *name, int maxCount,
                                                                 std::int64_t low,
                                                                 std::int64_t high) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    const QJsonArray list = ListOf(object_.value(QLatin1String(name)), name, maxCount);
    std::vector<std::int64_t> numbers;
    for (qsizetype k = 0; k < list.size(); ++k) {
        // Every entry is checked against the same low..high range, and the error names the index
        // of the first one that fails.
        numbers.push_back(WholeNumber(list[k], Entry(name, k), low, high));
    }
    return numbers;
}

std::optional<std::vector<bool>> JsonFields::BooleanList(const char *name, int maxCount) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    const QJsonArray list = ListOf(object_.value(QLatin1String(name)), name, maxCount);
    std::vector<bool> values;
    // The first entry that is not a boolean aborts the whole list; no partial list is returned.
    for (qsizetype k = 0; k < list.size(); ++k) {
        if (!list[k].isBool()) {
            throw RequestError(Entry(name, k) + "not true or false");
        }
        values.push_back(list[k].toBool());
    }
    return values;
}

}  // namespace tw::botprogram
