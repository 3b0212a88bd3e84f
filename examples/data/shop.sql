-- The orders of a small shop, for database.kgs. Make the database with
--   sqlite3 data/shop.db < data/shop.sql
DROP TABLE IF EXISTS Orders;
CREATE TABLE Orders (OrderID INTEGER, Customer TEXT, Weight REAL, Price REAL);
INSERT INTO Orders VALUES (1, 'Ahlberg', 1.25, 12.40);
INSERT INTO Orders VALUES (2, 'O''Brien', 0.80, 8.15);
INSERT INTO Orders VALUES (3, 'Nakamura', 2.10, 19.90);
INSERT INTO Orders VALUES (4, 'Ahlberg', 0.45, 5.30);
INSERT INTO Orders VALUES (5, 'Dubois', NULL, 7.75);
INSERT INTO Orders VALUES (6, 'Nakamura', 3.60, 31.20);
