#pragma once

#include "engine/container.h"

namespace engine {

// Children in rows of `columns` cells. A column is as wide as its widest child and a row as
// tall as its tallest; columns (rows) holding a child that expands share the free space.
class GridContainer : public Container {
    Q_OBJECT
public:
    explicit GridContainer(int columns = 1, const QString& name = {});
    void set_columns(int columns);
    int columns() const { return _columns; }

protected:
    QString _theme_type() const override { return QStringLiteral("GridContainer"); }
    QSizeF _content_minimum_size() const override;
    void _sort() override;

private:
    void _measure(std::vector<double>* widths, std::vector<double>* heights,
                  std::vector<bool>* col_expand, std::vector<bool>* row_expand) const;
    int _columns;
};

} // namespace engine
